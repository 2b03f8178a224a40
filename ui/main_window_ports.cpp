// The main window as the game's window: the game's messages on the message line. The other
// reports of the game are mapped to the widgets in the file of the part that shows them.
#include "text/catalogue.h"
#include "ui/main_window.h"

namespace quintor {

void MainWindow::messageShown(int style, const Message& message) {
    showMessage(style, say(message));
}

}  // namespace quintor
