// The steps of creating or updating a part.
#include "designer/PartCreation.h"

#include "host/DesignText.h"
#include "host/PartLists.h"
#include "host/ShaftGeometryCheck.h"
#include "host/ShaftTemplate.h"
#include "support/Guarded.h"
#include "support/ZelmError.h"

namespace zelm {

PartBuildStatus ModelABlock(const PartCreationContext& context, const std::string& partFileName) {
    try {
        if (context.run.updateMode != kFalse) {
            context.host.resetModelFeatures(context.host.activeDocument());
        }
        PartLists lists = makePartLists(context.run.shaftModel());
        std::string text;
        std::string fileName = partFileName;
        int16_t number = 0;
        context.builder.buildPart(text, lists.partVariables, lists.featureNames, fileName, number);
        return {};
    } catch (const PartBuildError& error) {
        return {error.number(), error.what()};
    } catch (const ZelmError& error) {
        const int16_t number =
            error.kind() == ErrorKind::Host ? PartFailure::Host : PartFailure::TooManyFeatures;
        return {number, error.what()};
    } catch (const std::exception& error) {
        return {PartFailure::Modelling, error.what()};
    }
}

void writeDesignParameters(const PartCreationContext& context) {
    context.host.addCustomProperty(kDesignParametersProperty,
                                   buildParameterText(context.run, context.locale));
    // The part travels without the user's bearing file: the rows taken from it stay as typed values.
    CheckSettingsRecord stored = context.checks;
    stored.bearingFile.clear();
    for (auto& bearing : stored.bearings) {
        if (bearing && bearing->bearing.C > 0.0) {
            bearing->fromFile.clear();
        }
    }
    context.host.addCustomProperty(kCheckSettingsProperty, checkSettingsLine(stored));
}

PartCreationResult createPartDocument(const PartCreationContext& context) {
    CadHost& host = context.host;
    const bool update = context.run.updateMode != kFalse;
    PartCreationResult result;

    std::string templatePath;
    guarded(SkipSilently{}, [&] {
        host.attachHost();
        templatePath = shaftTemplatePath(context.settings);
    });

    CadDocument assembly;
    CadDocument document;
    if (update) {
        guarded(SkipSilently{}, [&] {
            if (host.activeDocumentKind() == kAssemblyDocumentKind) {
                assembly = host.activeDocument();
            }
        });
        std::string file;
        guarded(SkipSilently{},
                [&] { file = host.selectedItem(host.activeDocument(), 1).OccurrenceFileName; });
        guarded(SkipSilently{}, [&] { document = host.openDocument(file); });
        guarded(SkipSilently{}, [&] {
            if (host.activeDocumentKind() == kPartDocumentKind) {
                document = host.activeDocument();
            }
        });
    } else {
        guarded(SkipSilently{},
                [&] { document = host.createPartFromTemplate(kPartDocumentType, templatePath); });
    }

    std::string partFileName;
    guarded(SkipSilently{}, [&] { partFileName = host.documentFullName(document); });
    result.status = ModelABlock(context, partFileName);

    if (result.status.number != 0) {
        context.messages.showMessage(kPartBuildFailedTextId, MessageIcon::Information, kMessageTitleId);
        guarded(SkipSilently{}, [&] { host.closeDocument(document); });
        guarded(SkipSilently{}, [&] { host.releaseHost(); });
        return result;
    }

    guarded(SkipSilently{}, [&] { writeDesignParameters(context); });
    guarded(SkipSilently{}, [&] { host.enableHostInteraction(); });
    try {
        host.saveDocument(document);
    } catch (const ZelmError& error) {
        // A save the host could not do (not one the user cancelled) is a part that was not
        // created: said so, and the window stays as after a failed build.
        result.status = {PartFailure::Host, error.what()};
        context.messages.showMessage(kPartBuildFailedTextId, MessageIcon::Information, kMessageTitleId);
        guarded(SkipSilently{}, [&] { host.closeDocument(document); });
        guarded(SkipSilently{}, [&] { host.releaseHost(); });
        return result;
    }
    context.events.processPendingEvents();
    bool saved = false;
    guarded(SkipSilently{}, [&] { saved = !host.documentPath(document).empty(); });
    if (saved) {
        context.events.processPendingEvents();
        guarded(SkipSilently{}, [&] { result.fileName = host.documentFullName(document); });
        guarded(SkipSilently{}, [&] { host.closeDocument(document); });
        context.events.processPendingEvents();
        if (update) {
            guarded(SkipSilently{}, [&] { host.refreshAssembly(assembly); });
        }
    } else {
        guarded(SkipSilently{}, [&] { host.closeDocument(document); });
        context.events.processPendingEvents();
    }
    guarded(SkipSilently{}, [&] { host.releaseHost(); });
    return result;
}

} // namespace zelm
