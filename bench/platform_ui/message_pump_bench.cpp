// Pumping an empty message queue, as long loops do between steps (Group pumps once per scanned
// row): 1,000,000 calls of Application->ProcessMessages per iteration with a shown form of a few
// controls, against as many QApplication::processEvents with a shown QWidget of the same kind.
//
//   Pump:          nothing pending.
//   PumpTimer:     a window timer set far ahead and a thread timer too, so that every call looks
//                  at the timers.
//   PumpPosted:    one posted message per call, taken and dispatched by it.
//   QtPump, QtPumpTimer, QtPumpPosted: the same with Qt (a QTimer, a posted QEvent).
//
// The window system is the one ZELK_BACKEND names; Qt's platform is QT_QPA_PLATFORM's:
//   ZELK_BACKEND=headless QT_QPA_PLATFORM=offscreen build/release/bench/bench_message_pump_bench
//   ZELK_BACKEND=x11 QT_QPA_PLATFORM=xcb xvfb-run -a build/release/bench/bench_message_pump_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int Pumps = 1000000;
constexpr UINT WM_BENCH = WM_USER + 17;

// A shown form with an edit, a check box and a button, pumped until it has painted.
class TPumpForm {
public:
  TPumpForm() : FForm(new TForm(Application)) {
    FForm->SetBounds(40, 40, 320, 200);
    auto add = [this](TControl* C, Integer Top) {
      C->SetParent(FForm.get());
      C->SetBounds(10, Top, 200, 24);
    };
    add(new TEdit(FForm.get()), 10);
    auto* box = new TCheckBox(FForm.get());
    box->SetCaption(u"Check");
    add(box, 40);
    auto* button = new TButton(FForm.get());
    button->SetCaption(u"Button");
    add(button, 70);
    FForm->Show();
    for (int i = 0; i < 100; ++i) Application->ProcessMessages();
  }
  TForm* Form() const { return FForm.get(); }

private:
  std::unique_ptr<TForm> FForm;
};

void Pump(benchmark::State& State) {
  TPumpForm form;
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) Application->ProcessMessages();
}

void PumpTimer(benchmark::State& State) {
  TPumpForm form;
  HWND h = form.Form()->GetHandle();
  SetTimer(h, 1, 3600000, nullptr);
  const UINT_PTR thread = SetTimer(nullptr, 0, 3600000, nullptr);
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) Application->ProcessMessages();
  KillTimer(h, 1);
  KillTimer(nullptr, thread);
}

void PumpPosted(benchmark::State& State) {
  TPumpForm form;
  int seen = 0;
  Application->OnMessage = [&seen](TMsg& Msg, bool& Handled) {
    if (Msg.message == WM_BENCH) {
      ++seen;
      Handled = true;
    }
  };
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) {
      PostMessage(nullptr, WM_BENCH, 0, 0);
      Application->ProcessMessages();
    }
  Application->OnMessage = nullptr;
  if (seen != Pumps * static_cast<int>(State.iterations())) State.SkipWithError("a posted message was lost");
}

// The Qt peer's window: the same three controls.
class TQtPumpWidget {
public:
  TQtPumpWidget() {
    FWidget.setGeometry(40, 40, 320, 200);
    auto* layout = new QVBoxLayout(&FWidget);
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QCheckBox(QStringLiteral("Check")));
    layout->addWidget(new QPushButton(QStringLiteral("Button")));
    FWidget.show();
    for (int i = 0; i < 100; ++i) QApplication::processEvents();
  }
  QWidget* Widget() { return &FWidget; }

private:
  QWidget FWidget;
};

void QtPump(benchmark::State& State) {
  TQtPumpWidget widget;
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) QApplication::processEvents();
}

void QtPumpTimer(benchmark::State& State) {
  TQtPumpWidget widget;
  QTimer timer;
  timer.start(3600000);
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) QApplication::processEvents();
}

class TCountingObject : public QObject {
public:
  int Seen = 0;
  bool event(QEvent* E) override {
    if (E->type() != QEvent::User) return QObject::event(E);
    ++Seen;
    return true;
  }
};

void QtPumpPosted(benchmark::State& State) {
  TQtPumpWidget widget;
  TCountingObject target;
  for (auto _ : State)
    for (int i = 0; i < Pumps; ++i) {
      QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
      QApplication::processEvents();
    }
  if (target.Seen != Pumps * static_cast<int>(State.iterations())) State.SkipWithError("a posted event was lost");
}

}  // namespace

BENCHMARK(Pump)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QtPump)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PumpTimer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QtPumpTimer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PumpPosted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QtPumpPosted)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
