// The main window as the game's window: the game's messages on the message line. The other
// reports of the game are mapped to the widgets in the file of the part that shows them.
#include "ui/main_window.h"

namespace quintor {

void MainWindow::messageShown(int style, std::string_view text) {
    showMessage(style, text);
}

}  // namespace quintor
