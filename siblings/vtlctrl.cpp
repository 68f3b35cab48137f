// Stand-in for the Vantrel control program: enough to start the editor again.
#include "siblings/stand_in_menu.h"

int main() {
    return vtl::siblings::RunStandInMenu("vtlctrl",
                                         "VTLCTRL - stand-in for the Vantrel control program");
}
