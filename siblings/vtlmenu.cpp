// Stand-in for the Vantrel main menu: enough to start the editor again.
#include "siblings/stand_in_menu.h"

int main() {
    return vtl::siblings::RunStandInMenu("VTLMENU", "VTLMENU - stand-in for the Vantrel main menu");
}
