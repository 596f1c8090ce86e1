// TGraphic, TPicture and the registry of picture file formats.
#include <algorithm>

#include "platform/ui/Graphics.h"
#include "platform/ui/Filer.h"
#include "platform/ui/GifImage.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PngImage.h"
#include "platform/win/WinGdi.h"

// ---------------------------------------------------------------------------------------------
// TGraphic
// ---------------------------------------------------------------------------------------------

TGraphic* TGraphicClass::Create() const {
  // The registry's classes become objects here, through the class's own factory, and the caller
  // owns the result. An unset class throws, so code that may hold a null class tests it first, as
  // LoadFromFile does.
  if (!FClass) throw EInvalidGraphic(u"No picture class");
  TObject* obj = FClass->Create();
  if (auto* graphic = dynamic_cast<TGraphic*>(obj)) return graphic;
  // Nothing else holds the object of a non-picture class, so it has to be freed before the throw.
  delete obj;
  throw EInvalidGraphic(u"Class " + FClass->Name + u" is not a picture class");
}

void TGraphic::SetSize(Integer AWidth, Integer AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
  // Setting the same value again neither marks the picture modified nor calls OnChange.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  // Setting true runs the whole change notification, OnChange included, while setting false only
  // clears the flag and tells nobody.
  if (Value) Changed(this);
  else FModified = false;
}

void TGraphic::Changed(TObject*) {
  // The flag is set before the handler runs, so a handler that looks at it already finds the
  // picture modified.
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
  // The picture is encoded in memory first, so an exception from SaveToStream leaves an existing
  // file of that name untouched.
  TMemoryStream stream;
  SaveToStream(&stream);
  stream.SaveToFile(FileName);
}

void TGraphic::DrawTransparent(TCanvas* ACanvas, const TRect& Rect, Byte Opacity) {
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w <= 0 || h <= 0 || GetEmpty()) return;
  // The picture onto a transparent layer, the layer blended onto the canvas.
  TBitmap layer;
  layer.SetPixelFormat(pf32bit);
  // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha, so the layer
  // has to be in the premultiplied format.
  layer.SetAlphaFormat(afPremultiplied);
  layer.SetSize(w, h);
  layer.GetCanvas()->StretchDraw(TRect{0, 0, w, h}, this);
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  // Opacity scales the alpha each pixel already has: at 255 the layer's own alpha decides alone,
  // and at 128 an opaque pixel covers about half of the canvas colour.
  blend.SourceConstantAlpha = Opacity;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(ACanvas->GetHandle(), Rect.left, Rect.top, w, h, layer.GetCanvas()->GetHandle(), 0, 0, w, h, blend);
}

// Converts any picture to a bitmap by drawing it at its own size onto a 32-bit layer. Targets of
// other classes are left to the inherited method.
void TGraphic::AssignTo(TPersistent* Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!bitmap) {
    inherited::AssignTo(Dest);
    return;
  }
  TBitmap layer;
  layer.SetPixelFormat(pf32bit);
  layer.SetAlphaFormat(afPremultiplied);
  layer.SetSize(GetWidth(), GetHeight());
  layer.GetCanvas()->Draw(0, 0, this);
  // The format is switched only after drawing, so the drawing works on premultiplied pixels while
  // the destination is assigned from an afDefined layer.
  layer.SetAlphaFormat(afDefined);
  bitmap->Assign(&layer);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      !GetEmpty());
}

// ---------------------------------------------------------------------------------------------
// File formats
// ---------------------------------------------------------------------------------------------

namespace {

struct TFileFormat {
  String Extension;   // without the dot
  String Description;
  TGraphicClass Class;
};

// The order of Formats carries meaning: searches for a class to load with run from the back, so a
// later registration overrides a built-in one, while masks, filters and GraphicExtension run from
// the front.
struct TFormatRegistry {
  std::mutex Lock;
  std::vector<TFileFormat> Formats;

  TFormatRegistry() {
    Formats.push_back({u"bmp", u"Bitmaps", GraphicClassOf<TBitmap>()});
    Formats.push_back({u"ico", u"Icons", GraphicClassOf<TIcon>()});
    Formats.push_back({u"jpg", u"JPEG Image File", GraphicClassOf<TJPEGImage>()});
    Formats.push_back({u"jpeg", u"JPEG Image File", GraphicClassOf<TJPEGImage>()});
    Formats.push_back({u"jpe", u"JPEG Image File", GraphicClassOf<TJPEGImage>()});
    Formats.push_back({u"jfif", u"JPEG Image File", GraphicClassOf<TJPEGImage>()});
    Formats.push_back({u"png", u"Portable Network Graphics", GraphicClassOf<TPngImage>()});
    Formats.push_back({u"gif", u"GIF Image", GraphicClassOf<TGIFImage>()});
  }
  // Callers walk a copy because they call into picture classes on the way. The mutex is not
  // recursive, so a class that registered a format while the lock was held would deadlock.
  std::vector<TFileFormat> Snapshot() {
    std::lock_guard<std::mutex> guard(Lock);
    return Formats;
  }
};

TFormatRegistry& Registry() {
  // Built on first use, so registrations made by static initialisers elsewhere work in whatever
  // order those run.
  static TFormatRegistry registry;
  return registry;
}

String WithoutDot(const String& Extension) {
  return !Extension.empty() && Extension[0] == u'.' ? Extension.substr(1) : Extension;
}

// The extension of a file name without its dot ("" when it has none).
String FileExtension(const String& FileName) {
  const std::size_t dot = FileName.find_last_of(u'.');
  const std::size_t sep = FileName.find_last_of(u"/\\");
  // A dot before the last separator belongs to a folder: "my.dir/readme" has its dot at 2 and its
  // separator at 6, which gives no extension.
  if (dot == String::npos || (sep != String::npos && dot < sep)) return String();
  return FileName.substr(dot + 1);
}

}  // namespace

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass GraphicClass) {
  if (!GraphicClass) return;
  auto& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.Lock);
  reg.Formats.push_back({WithoutDot(Extension), Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
  auto& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.Lock);
  // Descendants go too, and so does each extension of a class: removing TJPEGImage drops jpg,
  // jpeg, jpe and jfif.
  std::erase_if(reg.Formats, [&](const TFileFormat& f) { return f.Class.InheritsFrom(GraphicClass); });
}

TGraphicClass TPicture::FindGraphicClass(const String& Extension) {
  const String ext = WithoutDot(Extension);
  const auto formats = Registry().Snapshot();
  // Backwards, so the newest registration of an extension wins. SameText ignores case, so "PNG"
  // finds "png".
  for (auto it = formats.rbegin(); it != formats.rend(); ++it)
    if (SameText(it->Extension, ext)) return it->Class;
  return nullptr;
}

TGraphicClass TPicture::FindGraphicClassForStream(TStream* Stream) {
  if (!Stream) return nullptr;
  const Int64 start = Stream->GetPosition();
  const auto formats = Registry().Snapshot();
  std::vector<TGraphicClass> asked;
  TGraphicClass found;
  for (auto it = formats.rbegin(); it != formats.rend() && !found; ++it) {
    // A class registered under several extensions is asked only once, so the four JPEG entries
    // cost one probe.
    if (std::find(asked.begin(), asked.end(), it->Class) != asked.end()) continue;
    asked.push_back(it->Class);
    Stream->SetPosition(start);   // a class may read without putting the position back
    if (it->Class.CanLoadFromStream(Stream)) found = it->Class;
  }
  // The position is put back whether or not a class was found, so the caller can load from the
  // same stream straight away.
  Stream->SetPosition(start);
  return found;
}

String GraphicFileMask(TGraphicClass GraphicClass) {
  String mask;
  for (const auto& f : Registry().Snapshot()) {
    // A null class selects every format. For TJPEGImage the built-in entries give
    // "*.jpg;*.jpeg;*.jpe;*.jfif".
    if (GraphicClass && !f.Class.InheritsFrom(GraphicClass)) continue;
    if (!mask.empty()) mask += u';';
    mask += u"*." + f.Extension;
  }
  return mask;
}

String GraphicExtension(TGraphicClass GraphicClass) {
  // The first registered extension wins, so of the built-in JPEG entries the answer is "jpg".
  for (const auto& f : Registry().Snapshot())
    if (f.Class.InheritsFrom(GraphicClass)) return f.Extension;
  return String();
}

String GraphicFilter(TGraphicClass GraphicClass) {
  const String all = GraphicFileMask(GraphicClass);
  // File dialogs expect description and mask in pairs split by bars. TPngImage gives "All
  // (*.png)|*.png|Portable Network Graphics (*.png)|*.png".
  String filter = u"All (" + all + u")|" + all;
  for (const auto& f : Registry().Snapshot()) {
    if (GraphicClass && !f.Class.InheritsFrom(GraphicClass)) continue;
    filter += u"|" + f.Description + u" (*." + f.Extension + u")|*." + f.Extension;
  }
  return filter;
}

// ---------------------------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------------------------

TPicture::TPicture() = default;

TPicture::~TPicture() {
  // The handler captures this picture, so it is unhooked before the graphic is destroyed and
  // cannot call back into a picture that is going away.
  if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// Takes ownership of Value, replaces its OnChange handler and destroys the previous graphic. Value
// must not be the graphic already held, as two owners would then free it.
void TPicture::SetOwnedGraphic(TGraphic* Value) {
  std::unique_ptr<TGraphic> graphic(Value);
  if (graphic) graphic->OnChange = [this](TObject* Sender) { Changed(Sender); };
  FGraphic = std::move(graphic);
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    SetOwnedGraphic(nullptr);
    return;
  }
  if (Value == FGraphic.get()) return;
  // The picture keeps its own copy, made in the runtime class of Value, and the caller keeps
  // Value. Until the release below, obj frees the copy if the cast or Assign fails.
  std::unique_ptr<TObject> obj(Value->ClassType()->Create());
  auto* graphic = dynamic_cast<TGraphic*>(obj.get());
  if (!graphic) throw EInvalidGraphic(u"Cannot copy a picture of class " + Value->ClassName());
  graphic->Assign(Value);
  obj.release();
  SetOwnedGraphic(graphic);
}

TBitmap* TPicture::GetBitmap() {
  // Asking for a bitmap while another kind of graphic is held discards that graphic for an empty
  // bitmap and fires OnChange. The picture owns the returned object.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) SetOwnedGraphic(new TBitmap());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::GetIcon() {
  if (!dynamic_cast<TIcon*>(FGraphic.get())) SetOwnedGraphic(new TIcon());
  return static_cast<TIcon*>(FGraphic.get());
}

Integer TPicture::GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }

Integer TPicture::GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

void TPicture::Assign(TPersistent* Source) {
  if (!Source) SetGraphic(nullptr);
  else if (auto* picture = dynamic_cast<TPicture*>(Source)) SetGraphic(picture->GetGraphic());
  else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) SetGraphic(graphic);
  else inherited::Assign(Source);
}

void TPicture::LoadWithClass(TGraphicClass Class, TStream* Stream) {
  std::unique_ptr<TGraphic> graphic(Class.Create());
  // Loading finishes before the swap, so an exception here leaves the current graphic in place.
  graphic->LoadFromStream(Stream);
  SetOwnedGraphic(graphic.release());
}

void TPicture::LoadFromFile(const String& FileName) {
  const String ext = FileExtension(FileName);
  TGraphicClass cls = FindGraphicClass(ext);
  {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    // The extension only proposes a class and the content has to confirm it: PNG data in a file
    // named photo.jpg ends up with the class that recognises it.
    const bool suits = cls && cls.CanLoadFromStream(&stream);
    if (!suits) {
      // The probe may have moved the position, and the search by content starts from wherever the
      // stream stands.
      stream.SetPosition(0);
      // When no class recognises the content, the one found by extension stays and its own loader
      // deals with the file.
      if (TGraphicClass byContent = FindGraphicClassForStream(&stream)) cls = byContent;
    }
  }
  if (!cls) throw EInvalidGraphic(u"Unknown picture file extension (." + ext + u")");
  // The class loads the file itself: some keep its name.
  std::unique_ptr<TGraphic> graphic(cls.Create());
  graphic->LoadFromFile(FileName);
  SetOwnedGraphic(graphic.release());
}

void TPicture::SaveToFile(const String& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
  // A null stream finds no class and so ends in the exception below.
  TGraphicClass cls = FindGraphicClassForStream(Stream);
  if (!cls) throw EInvalidGraphic(u"Unsupported stream format");
  LoadWithClass(cls, Stream);
}

void TPicture::SaveToStream(TStream* Stream) {
  if (FGraphic) FGraphic->SaveToStream(Stream);
}

void TPicture::ReadData(TStream* Stream) {
  // The layout is one length byte, the class name in UTF-8, then the graphic's own data, as
  // WriteData produces it.
  Byte length = 0;
  Stream->ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) Stream->ReadBuffer(name.data(), length);
  const String className = UTF8ToString(name);
  TGraphicClass cls;
  for (const auto& f : Registry().Snapshot())
    if (SameText(f.Class.ClassName(), className)) cls = f.Class;
  if (!cls) {
    // An unregistered class name empties the picture without an exception, and the data after the
    // name stays unread.
    SetOwnedGraphic(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> graphic(cls.Create());
  graphic->ReadData(Stream);
  SetOwnedGraphic(graphic.release());
}

void TPicture::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      FGraphic && !FGraphic->GetEmpty());
}

void TPicture::WriteData(TStream* Stream) {
  const std::string name = FGraphic ? UTF8Encode(FGraphic->ClassName()) : std::string();
  // The length has to fit one byte, hence the cap at 255. For "TPngImage" the byte is 9, followed
  // by the nine letters.
  const Byte length = static_cast<Byte>(std::min<std::size_t>(name.size(), 255));
  Stream->WriteBuffer(&length, 1);
  if (length) Stream->WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(Stream);
}
