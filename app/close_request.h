#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal) ask the window to close,
// exactly as its close button does, instead of ending the program on the spot: the closing
// dialogue still offers to save unsaved learning, and the program ends through its event loop.
class QWidget;

namespace quintor {

void closeOnTerminationSignals(QWidget* window);

}  // namespace quintor
