// Reads and writes a generated 20 MB document of mixed objects, arrays, strings and numbers with
// TNeoJSONReader/TNeoJSONWriter, next to nlohmann/json, RapidJSON and (reading, when installed)
// simdjson in the same run; five repetitions interleaved at random unless the command line says
// otherwise, the report ending with the ratios of our reader and writer over RapidJSON's. Each
// writer's text is read back once, outside the timing, and must equal the document.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#ifdef ZELK_BENCH_SIMDJSON
#include <simdjson.h>
#endif

#include <random>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "lib/base/NeoJSONReader.h"
#include "lib/base/NeoJSONWriter.h"

namespace {

// A lower bound: generation stops with the first record that reaches it.
constexpr std::size_t DocumentSize = 20 * 1024 * 1024;

// ---------------------------------------------------------------------------------------------
// The document: an array of records, built once as a nlohmann DOM and dumped as UTF-8 text.

std::string Word(std::mt19937_64& rng) {
  // Two syllables hold two-byte UTF-8 sequences, so a reader that converts to UTF-16 meets more
  // than plain ASCII.
  static const char* const Syllables[] = {"ka", "lo", "mer", "sta", "un", "ri", "be", "zu",
                                          "\xC3\xA9t\xC3\xA9", "gr\xC3\xBC", "x", "ton"};
  std::string w;
  // One to four syllables.
  const int n = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < n; ++i) w += Syllables[rng() % std::size(Syllables)];
  return w;
}

std::string Sentence(std::mt19937_64& rng) {
  std::string s;
  const int n = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += Word(rng);
  }
  // About one sentence in eight ends with quotes, a newline and a tab. These must be escaped in
  // writing and decoded in reading, so strings cannot all be copied unchanged.
  if (rng() % 8 == 0) s += " \"quoted\"\n\ttab";
  return s;
}

// Draws from rng in a fixed order. Moving or adding a draw changes this record and all later ones,
// and with them the document being measured.
nlohmann::json MakeRecord(std::mt19937_64& rng, int id) {
  std::uniform_real_distribution<double> real(-1e6, 1e6);
  nlohmann::json r = nlohmann::json::object();
  r["id"] = id;
  r["name"] = Sentence(rng);
  // Two decimals give a short number, while the ratio below keeps all its digits, so both short
  // and long conversions are measured.
  r["price"] = std::round(real(rng) * 100) / 100;
  r["ratio"] = real(rng) / 7e5;
  r["active"] = rng() % 2 == 0;
  // The shift clears the top bit, so the value is at most 2^63 - 1 and fits a signed 64-bit
  // integer.
  r["big"] = static_cast<std::int64_t>(rng() >> 1);
  r["note"] = nullptr;
  nlohmann::json tags = nlohmann::json::array();
  // Zero to five tags, so empty arrays occur too.
  for (int i = 0, n = static_cast<int>(rng() % 6); i < n; ++i) tags.push_back(Word(rng));
  r["tags"] = tags;
  nlohmann::json scores = nlohmann::json::array();
  for (int i = 0, n = static_cast<int>(rng() % 10); i < n; ++i) {
    // Integers from -50000 to 49999 mixed at random with fractions between -1000 and 1000, so a
    // reader cannot count on one kind of number in an array.
    if (rng() % 2)
      scores.push_back(static_cast<int>(rng() % 100000) - 50000);
    else
      scores.push_back(real(rng) / 1000);
  }
  r["scores"] = scores;
  // nlohmann makes an object of a braced list whose items are all pairs starting with a string,
  // and an array of any other, such as the one for flags.
  r["position"] = {{"x", real(rng)}, {"y", real(rng)}, {"label", Word(rng)}, {"flags", {true, false, nullptr}}};
  return r;
}

// Text is what the readers parse; Dom is the source for the writers and the reference their output
// is compared with.
struct TDocument {
  nlohmann::json Dom;
  std::string Text;
};

// Built on the first call and kept. The seed is fixed, so runs with the same library measure the
// same document.
const TDocument& Document() {
  static const TDocument doc = [] {
    std::mt19937_64 rng(20240611);
    TDocument d;
    d.Dom = nlohmann::json::array();
    // Starts with the two brackets and adds each record plus a comma. This ends one byte above the
    // real length, as the last record has no comma, and saves dumping the growing array on every
    // pass.
    std::size_t size = 2;
    for (int id = 0; size < DocumentSize; ++id) {
      nlohmann::json r = MakeRecord(rng, id);
      size += r.dump().size() + 1;
      d.Dom.push_back(std::move(r));
    }
    d.Text = d.Dom.dump();
    return d;
  }();
  return doc;
}

// ---------------------------------------------------------------------------------------------
// Reading

// Takes every value: names and strings as text, numbers as Double. The readers' whole runs are
// out of line, for instruction counts under callgrind (--toggle-collect='*ReadAll*').
void WalkNeo(TNeoJSONReader& r) {
  // Counts the open containers: [{}] takes it through 1, 2, 1 and 0, where the walk ends. It is 0
  // before the root is read as well, so the test has to come after the first token.
  int depth = 0;
  do {
    switch (r.Peek()) {
      case jstoBeginObject: r.ReadBeginObject(); ++depth; break;
      case jstoBeginArray: r.ReadBeginArray(); ++depth; break;
      case jstoEndObject: r.ReadEndObject(); --depth; break;
      case jstoEndArray: r.ReadEndArray(); --depth; break;
      // DoNotOptimize makes the compiler treat the value as used; otherwise it could drop the work
      // of producing it.
      case jstoName: benchmark::DoNotOptimize(r.ReadName()); break;
      case jstoText: benchmark::DoNotOptimize(r.ReadString()); break;
      case jstoNumber: benchmark::DoNotOptimize(r.ReadDouble()); break;
      case jstoBoolean: benchmark::DoNotOptimize(r.ReadBoolean()); break;
      case jstoNull: r.ReadNull(); break;
      case jstoEOF: return;
    }
  } while (depth > 0);
}

// True when the whole document was read.
[[gnu::noinline]] bool ReadAllNeo(TMemoryStream& AStream) {
  // Rewinds first, because filling the stream or the previous pass leaves the position at the end.
  AStream.SetPosition(0);
  TNeoJSONReader r(&AStream);
  WalkNeo(r);
  return r.Eof();
}

void BM_Read_NeoJSONReader(benchmark::State& state) {
  const std::string& text = Document().Text;
  TMemoryStream stream;
  // The stream is filled once, outside the timing; the passes only reread it.
  stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
  for (auto _ : state)
    if (!ReadAllNeo(stream)) state.SkipWithError("document not read to its end");
  // Throughput counts the bytes of the UTF-8 text, the same for each reader, so the rates can be
  // compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Read_Nlohmann(benchmark::State& state) {
  const std::string& text = Document().Text;
  for (auto _ : state) {
    // The tree is local to the iteration, so both building and freeing it are timed.
    nlohmann::json dom = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(dom.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// nlohmann's event parser with a handler that keeps nothing: no tree is built.
struct NullSax : nlohmann::json_sax<nlohmann::json> {
  // Returning true tells the parser to go on; a false from any of these handlers would end the
  // parse early.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Stops at the first error and makes sax_parse return false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void BM_Read_NlohmannSax(benchmark::State& state) {
  const std::string& text = Document().Text;
  for (auto _ : state) {
    NullSax sax;
    benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// True when the document parsed.
[[gnu::noinline]] bool ReadAllRapidJSON(const std::string& AText) {
  rapidjson::Document dom;
  // The default flags use the fast number conversion, which can be off in the last digit of a
  // double. The writing benchmark asks for full precision instead, because its output must match
  // the document.
  dom.Parse(AText.c_str(), AText.size());
  if (dom.HasParseError()) return false;
  benchmark::DoNotOptimize(dom.Size());
  return true;
}

void BM_Read_RapidJSON(benchmark::State& state) {
  const std::string& text = Document().Text;
  for (auto _ : state)
    if (!ReadAllRapidJSON(text)) state.SkipWithError("parse error");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Read_RapidJSONSax(benchmark::State& state) {
  const std::string& text = Document().Text;
  // The base handler accepts each event and keeps nothing, so this times parsing without building
  // a tree. StringStream carries no length and stops at the terminating null that c_str supplies.
  for (auto _ : state) {
    rapidjson::BaseReaderHandler<> handler;
    rapidjson::Reader reader;
    rapidjson::StringStream in(text.c_str());
    if (reader.Parse(in, handler).IsError()) state.SkipWithError("parse error");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

#ifdef ZELK_BENCH_SIMDJSON
// simdjson's DOM parser; its padded copy of the text is made once, outside the timing.
void BM_Read_Simdjson(benchmark::State& state) {
  // simdjson reads in blocks that may pass the end of the text, so it needs spare bytes there.
  const simdjson::padded_string text(Document().Text);
  // Kept outside the loop, so its internal buffers are reused from the second iteration on.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element dom;
    // get returns an error code, which is non-zero on failure.
    if (parser.parse(text).get(dom)) state.SkipWithError("parse error");
    benchmark::DoNotOptimize(dom);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// simdjson's on-demand parser taking every value, as our reader's walk does.
void WalkSimdjson(simdjson::ondemand::value v) {
  // The on-demand parser converts a value only when asked, so each branch has to take its value
  // for the work to be comparable with WalkNeo.
  switch (v.type()) {
    case simdjson::ondemand::json_type::object:
      for (auto field : v.get_object()) {
        // The key is taken before the value, because the cursor only moves forward through the
        // text.
        benchmark::DoNotOptimize(field.unescaped_key().value());
        WalkSimdjson(field.value());
      }
      break;
    case simdjson::ondemand::json_type::array:
      for (auto item : v.get_array()) WalkSimdjson(item.value());
      break;
    case simdjson::ondemand::json_type::string: benchmark::DoNotOptimize(v.get_string().value()); break;
    // Integers are read as double as well, as in WalkNeo.
    case simdjson::ondemand::json_type::number: benchmark::DoNotOptimize(v.get_double().value()); break;
    case simdjson::ondemand::json_type::boolean: benchmark::DoNotOptimize(v.get_bool().value()); break;
    case simdjson::ondemand::json_type::null: benchmark::DoNotOptimize(v.is_null().value()); break;
  }
}

void BM_Read_SimdjsonOnDemand(benchmark::State& state) {
  const simdjson::padded_string text(Document().Text);
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    // iterate only indexes the structure; the values are parsed during the walk. The document
    // refers to the parser and the text, so both must outlive it, and the parser serves one
    // document at a time.
    simdjson::ondemand::document doc = parser.iterate(text);
    WalkSimdjson(doc.get_value().value());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
#endif

// ---------------------------------------------------------------------------------------------
// Writing the same document. Our writer replays the document's calls from a list that holds its
// values as the writer takes them (UTF-16 text), made once outside the timing.

struct TCall {
  // The defaults describe a plain value; RecordCalls fills in the text or number that belongs to
  // the kind.
  explicit TCall(nlohmann::json::value_t AKind, bool AName = false, String AText = String())
      : Kind(AKind), Name(AName), Text(std::move(AText)) {}
  nlohmann::json::value_t Kind;   // discarded: the end of an object (Name) or of an array
  bool Name;                      // a member name (Text); for an end, the end of an object
  String Text;
  // Also holds booleans, as 0 or 1.
  Int64 Integer = 0;
  Double Float = 0;
};

// Walks the tree depth first. {"a":[1]} gives six calls: object, name a, array, number 1, end of
// array (discarded, Name false) and end of object (discarded, Name true).
void RecordCalls(const nlohmann::json& v, std::vector<TCall>& calls) {
  TCall c(v.type());
  switch (v.type()) {
    case nlohmann::json::value_t::object:
      calls.push_back(c);
      for (auto it = v.begin(); it != v.end(); ++it) {
        // A member name is a string call with Name set, which is how WriteNeo tells it from a
        // string value.
        calls.emplace_back(nlohmann::json::value_t::string, true, UTF8ToString(it.key()));
        RecordCalls(it.value(), calls);
      }
      calls.emplace_back(nlohmann::json::value_t::discarded, true);
      return;
    case nlohmann::json::value_t::array:
      calls.push_back(c);
      for (const auto& item : v) RecordCalls(item, calls);
      calls.emplace_back(nlohmann::json::value_t::discarded);
      return;
    case nlohmann::json::value_t::string: c.Text = UTF8ToString(v.get<std::string>()); break;
    case nlohmann::json::value_t::number_integer:
    // The unsigned values in this document also fit Int64, as the largest is limited to 2^63 - 1
    // when it is made.
    case nlohmann::json::value_t::number_unsigned: c.Integer = v.get<std::int64_t>(); break;
    case nlohmann::json::value_t::number_float: c.Float = v.get<double>(); break;
    case nlohmann::json::value_t::boolean: c.Integer = v.get<bool>(); break;
    // Null needs no data beyond its kind.
    default: break;
  }
  calls.push_back(std::move(c));
}

// Makes one writer call for each entry and checks no nesting; the list is well formed because
// RecordCalls adds an end for each container it starts.
void WriteNeo(TNeoJSONWriter& w, const std::vector<TCall>& calls) {
  for (const TCall& c : calls) {
    switch (c.Kind) {
      case nlohmann::json::value_t::object: w.WriteBeginObject(); break;
      case nlohmann::json::value_t::array: w.WriteBeginArray(); break;
      case nlohmann::json::value_t::discarded:
        if (c.Name)
          w.WriteEndObject();
        else
          w.WriteEndArray();
        break;
      case nlohmann::json::value_t::string:
        if (c.Name)
          w.WriteName(c.Text);
        else
          w.WriteString(c.Text);
        break;
      case nlohmann::json::value_t::number_integer:
      case nlohmann::json::value_t::number_unsigned: w.WriteInteger(c.Integer); break;
      case nlohmann::json::value_t::number_float: w.WriteDouble(c.Float); break;
      case nlohmann::json::value_t::boolean: w.WriteBoolean(c.Integer != 0); break;
      // Of the kinds RecordCalls stores, only null gets here.
      default: w.WriteNull(); break;
    }
  }
}

// True when AText reads back as the document (numbers compared by value, escapes decoded).
bool SameDocument(std::string_view AText) {
  // The false turns exceptions off: text that does not parse gives a discarded value, which never
  // equals the document.
  return nlohmann::json::parse(AText, nullptr, false) == Document().Dom;
}

// Writes the document from the recorded calls into ATarget.
void WriteAllNeo(const std::vector<TCall>& calls, TMemoryStream& ATarget) {
  TNeoJSONWriter w(&ATarget);
  WriteNeo(w, calls);
  // Passes on what the writer still holds before the caller looks at the size and memory of
  // ATarget.
  w.Flush();
}

void BM_Write_NeoJSONWriter(benchmark::State& state) {
  // Static, because the library may call this function several times, for repetitions or to settle
  // on an iteration count; the list is recorded only once.
  static const std::vector<TCall> calls = [] {
    std::vector<TCall> list;
    RecordCalls(Document().Dom, list);
    return list;
  }();
  Int64 bytes = 0;
  for (auto _ : state) {
    // A new stream for each iteration, so the cost of growing it is timed, as with the new string
    // and the new buffer of the other two writers.
    TMemoryStream target;
    WriteAllNeo(calls, target);
    bytes = target.GetSize();
    benchmark::DoNotOptimize(target.Memory());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  // Written once more after the loop, so neither this nor the comparison counts towards the time.
  TMemoryStream check;
  WriteAllNeo(calls, check);
  if (!SameDocument(std::string_view(static_cast<const char*>(check.Memory()), static_cast<std::size_t>(check.GetSize()))))
    state.SkipWithError("the text written does not read back as the document");
}

void BM_Write_Nlohmann(benchmark::State& state) {
  const nlohmann::json& dom = Document().Dom;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Without an indent argument dump writes compact text, as the other writers do by default.
    std::string text = dom.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Write_RapidJSON(benchmark::State& state) {
  // The tree is parsed once, before the timed loop, so only writing it is measured, just as our
  // writer starts from a ready list of calls.
  static const rapidjson::Document* dom = [] {
    auto* d = new rapidjson::Document;
    d->Parse<rapidjson::kParseFullPrecisionFlag>(Document().Text.c_str());   // the same doubles as ours
    return d;
  }();
  std::size_t bytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Accept walks the tree and sends each value to the writer as an event.
    dom->Accept(writer);
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // The same check as for our writer, again outside the loop.
  rapidjson::StringBuffer check;
  rapidjson::Writer<rapidjson::StringBuffer> writer(check);
  dom->Accept(writer);
  if (!SameDocument(std::string_view(check.GetString(), check.GetSize())))
    state.SkipWithError("the text written does not read back as the document");
}

}  // namespace

// A benchmark is registered under its function's name, and main picks the pairs to compare by
// these names, so renaming one means changing it there too.
BENCHMARK(BM_Read_NeoJSONReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_NlohmannSax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_RapidJSONSax)->Unit(benchmark::kMillisecond);
#ifdef ZELK_BENCH_SIMDJSON
BENCHMARK(BM_Read_Simdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_SimdjsonOnDemand)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Write_NeoJSONWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_RapidJSON)->Unit(benchmark::kMillisecond);

// Each entry gives our benchmark, the one it is measured against and a label. The reader is
// compared with RapidJSON's tree parser, not with its event parser, though our reader builds no
// tree.
int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_Read_NeoJSONReader", "BM_Read_RapidJSON", "reading over RapidJSON"},
                        {"BM_Write_NeoJSONWriter", "BM_Write_RapidJSON", "writing over RapidJSON"}});
}
