// A Qt program as the foreign side of the drag and drop tests: one window at a given place that
// either takes a drop (target: logs the text and the URLs that arrived) or starts a QDrag of a text
// and two URLs (a file and a web address) when pressed (source: logs the action the drag ended
// with). It writes "ready" to its log when its window shows, and exits after one drop or 30 s.
//   qt-xdnd-peer target|source X Y LOG
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

class TPeer : public QWidget {
public:
  TPeer(bool source, std::ofstream& log) : FSource(source), FLog(log) { setAcceptDrops(!source); }

protected:
  void showEvent(QShowEvent*) override {
    // Told once the window is up and mapped.
    QTimer::singleShot(200, this, [this] { FLog << "ready" << std::endl; });
  }
  void mousePressEvent(QMouseEvent*) override {
    if (!FSource) return;
    auto* data = new QMimeData();
    data->setText(QStringLiteral("qt text \u00E9"));
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/qt dragged.txt")), QUrl(QStringLiteral("https://example.org/x"))});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    FLog << "result " << (action == Qt::CopyAction ? "copy" : action == Qt::MoveAction ? "move" : "none") << std::endl;
    // Qt may return before the target has read the data: it still serves the selection meanwhile.
    QTimer::singleShot(3000, [] { QApplication::quit(); });
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    FLog << "enter" << std::endl;
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
  void dropEvent(QDropEvent* e) override {
    FLog << "text " << e->mimeData()->text().toStdString() << "\n";
    for (const QUrl& u : e->mimeData()->urls()) FLog << "url " << u.toString(QUrl::FullyEncoded).toStdString() << "\n";
    FLog << "drop" << std::endl;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    QTimer::singleShot(100, [] { QApplication::quit(); });
  }

private:
  bool FSource;
  std::ofstream& FLog;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: qt-xdnd-peer target|source X Y LOG\n");
    return 2;
  }
  QApplication app(argc, argv);
  std::ofstream log(argv[4]);
  TPeer peer(std::strcmp(argv[1], "source") == 0, log);
  peer.setWindowFlags(Qt::FramelessWindowHint);
  peer.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 200, 150);
  peer.show();
  QTimer::singleShot(30000, [] { QApplication::quit(); });
  return app.exec();
}
