// The steps of creating or updating a part.
#include "designer/PartCreation.h"

#include "host/DesignText.h"
#include "host/PartLists.h"
#include "host/ShaftGeometryCheck.h"
#include "host/ShaftTemplate.h"
#include "support/ZelmError.h"

#include <functional>

namespace zelm {

namespace {

// Runs a step of Create; a failing step is skipped and the next one runs.
void guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

} // namespace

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
}

PartCreationResult createPartDocument(const PartCreationContext& context) {
    CadHost& host = context.host;
    const bool update = context.run.updateMode != kFalse;
    PartCreationResult result;

    std::string templatePath;
    guarded([&] {
        host.attachHost();
        templatePath = context.settings.readProductSetting("ParPath") + "/" + std::string(templateFileName);
    });

    CadDocument assembly;
    CadDocument document;
    if (update) {
        guarded([&] {
            if (host.activeDocumentKind() == kAssemblyDocumentKind) {
                assembly = host.activeDocument();
            }
        });
        std::string file;
        guarded([&] { file = host.selectedItem(host.activeDocument(), 1).OccurrenceFileName; });
        guarded([&] { document = host.openDocument(file); });
        guarded([&] {
            if (host.activeDocumentKind() == kPartDocumentKind) {
                document = host.activeDocument();
            }
        });
    } else {
        guarded([&] { document = host.createPartFromTemplate(kPartDocumentType, templatePath); });
    }

    std::string partFileName;
    guarded([&] { partFileName = host.documentFullName(document); });
    result.status = ModelABlock(context, partFileName);

    if (result.status.number != 0) {
        context.messages.showMessage(kPartBuildFailedTextId, MessageIcon::Information, kMessageTitleId);
        guarded([&] { host.closeDocument(document); });
        guarded([&] { host.releaseHost(); });
        return result;
    }

    guarded([&] { writeDesignParameters(context); });
    guarded([&] { host.enableHostInteraction(); });
    try {
        host.saveDocument(document);
    } catch (const ZelmError& error) {
        // A save the host could not do (not one the user cancelled) is a part that was not
        // created: said so, and the window stays as after a failed build.
        result.status = {PartFailure::Host, error.what()};
        context.messages.showMessage(kPartBuildFailedTextId, MessageIcon::Information, kMessageTitleId);
        guarded([&] { host.closeDocument(document); });
        guarded([&] { host.releaseHost(); });
        return result;
    } catch (...) {
    }
    context.events.processPendingEvents();
    bool saved = false;
    guarded([&] { saved = !host.documentPath(document).empty(); });
    if (saved) {
        context.events.processPendingEvents();
        guarded([&] { result.fileName = host.documentFullName(document); });
        guarded([&] { host.closeDocument(document); });
        context.events.processPendingEvents();
        if (update) {
            guarded([&] { host.refreshAssembly(assembly); });
        }
    } else {
        guarded([&] { host.closeDocument(document); });
        context.events.processPendingEvents();
    }
    guarded([&] { host.releaseHost(); });
    return result;
}

} // namespace zelm
