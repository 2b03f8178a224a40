#pragma once
// What assistive technology learns of the help window: the page box reads as the page's body
// lines (a line that links to a page a link, chosen by the keys as the focus), and the window
// tells each page turned to once, as a notification that begins with its number: "pagina 2
// van 10. De spelregels. ...", the last one "pagina 10 van 10, de laatste. ...".
#include <QString>

class QWidget;

namespace quintor {

class HelpWindow;

// The interfaces of HelpWindow and its page box; the window installs them before it builds
// its controls.
void installHelpAccessibility(QWidget* form);

// The words of the page on screen, as the notice tells them.
QString helpPageNotice(HelpWindow& form);
// A page has been turned to: its notice goes out, once.
void helpPageShown(HelpWindow& form);
// The keys chose the link on body line `position` of the page: it takes the focus.
void helpLinkChosen(HelpWindow& form, int position);

}  // namespace quintor
