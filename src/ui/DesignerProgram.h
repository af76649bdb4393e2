// zelm-shaft-designer: the designer as a desktop program. Opens the designer on the embedded host
// as a CAD host would; runs a script of user actions through the widgets (--replay); writes
// pictures of the windows (--screenshot).
#pragma once

#include <string>

namespace zelm {
class LocaleSource;
class PartBuilder;
class SettingsReader;
class DocumentFiles;
} // namespace zelm

namespace zelm::ui {

// Makes the library's resources (the section-type drawings) available; once, after the
// application is created.
void initialiseDesignerResources();

// What Create builds parts with, and the files the host keeps its documents in (STEP parts and
// assemblies); both are owned by the caller and outlive the call.
struct PartServices {
    PartBuilder& builder;
    DocumentFiles& files;
};

// The message box of a window program that cannot open the designer as asked (a part it cannot
// update, a stored design it cannot read): the localised lead and the reason below it. Returns
// when the user closes it.
void showProgramRefusal(const std::string& reason, const SettingsReader& settings,
                        const LocaleSource& locale);

// The program's main; the exit status (0 done, 2 bad usage or unreadable input).
int runDesignerProgram(int argc, char** argv, const PartServices& parts);

} // namespace zelm::ui
