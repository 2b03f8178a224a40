// The yardstick of startup_probe.py: a bare Qt window of the main window's size, with nothing
// in it, shown the way the program shows its own (WINDOW_WIDTH and WINDOW_HEIGHT are given
// when it is compiled).
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt"));
    window.setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    window.show();
    return app.exec();
}
