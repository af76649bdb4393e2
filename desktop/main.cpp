// zelm-shaft-designer: the designer as a desktop program, building its parts with the product's
// part builder.
#include "part/PartStore.h"
#include "support/Settings.h"
#include "ui/DesignerProgram.h"

int main(int argc, char** argv) {
    zelm::PartStore parts(zelm::productSettings());
    return zelm::ui::runDesignerProgram(argc, argv, {parts, parts});
}
