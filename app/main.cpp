// Program entry: the application object, the main window, the message loop.
#include <QApplication>
#include <QFont>

#include "ui/unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The window's texts are placed by pixel for Arial; Liberation Sans has the same metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("arial"), QStringLiteral("Liberation Sans"));
    quintor::TForm1 form;
    form.show();
    return app.exec();
}
