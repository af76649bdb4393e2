// zelm-shaft-designer: the designer as a desktop program.
#include "ui/DesignerProgram.h"

int main(int argc, char** argv) {
    return zelm::ui::runDesignerProgram(argc, argv);
}
