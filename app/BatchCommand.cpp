// The batch subcommand: many designs calculated (and checked) in one run, one JSON line of results
// for each input line, in input order, on several threads.
#include "CheckCommandsSignOff.h"
#include "CheckSettingsInput.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "DesignResults.h"
#include "support/OutputFiles.h"
#include "support/Settings.h"
#include "support/ZelmError.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelm::cli {

namespace {

struct BatchOptions {
    std::string input;
    std::string output;
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    bool checks = false;
    bool tables = false;
    ElasticLineMethod method = ElasticLineMethod::Millimetre;
    std::string settings;
    std::optional<double> defaultRadius;
};

// What every line shares: the options, the installation's texts, the check settings record of
// --settings, and the folder a line's record names its bearing file from (the input's).
struct BatchContext {
    const BatchOptions& options;
    const CommandTexts& texts;
    CheckSettingsRecord record;
    std::filesystem::path folder;
};

// A line that fails: the message, and the field it names (a design text field's number, a key of
// the JSON line, or nothing when the design as a whole is refused).
struct LineFailure {
    std::string message;
    ResultJson field;
};

[[noreturn]] void failLine(const std::string& message, ResultJson field) {
    throw LineFailure{message, std::move(field)};
}

// The results of one input line; a failure becomes the line's error record.
ResultJson lineResult(const std::string& line, std::size_t number, const BatchContext& context) {
    const BatchOptions& options = context.options;
    ResultJson out;
    out["line"] = number;
    const std::string source = "line " + std::to_string(number);
    try {
        std::string design = line;
        ResultJson settings = ResultJson::object();
        if (line.find_first_not_of(" \t") != std::string::npos &&
            line[line.find_first_not_of(" \t")] == '{') {
            ResultJson object;
            try {
                object = ResultJson::parse(line);
            } catch (const nlohmann::json::exception& error) {
                failLine(std::string("not a JSON object: ") + error.what(), ResultJson());
            }
            if (object.contains("id")) {
                out["id"] = object["id"];
            }
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it.key() != "id" && it.key() != "design" && it.key() != "settings") {
                    failLine(it.key() + ": not a key of a design line (id, design, settings)", it.key());
                }
            }
            if (!object.contains("design") || !object["design"].is_string()) {
                failLine("design: the design text is missing or not a text", "design");
            }
            design = object["design"].get<std::string>();
            if (object.contains("settings")) {
                settings = object["settings"];
            }
        }
        // The settings are read first: a line refused for them is refused before any work.
        const CheckInput input = checkInputOf(settings, context.record, context.folder, "settings.");
        CalculatedDesign calculated;
        calculated.method = options.method;
        calculated.run = readDesignText(design, source);
        calculateSummary(calculated, context.texts, {}, false);
        ResultJson result = calcJson(calculated.summary, calculated.tables, options.tables);
        detail::requireFiniteNumbers(result, "");
        out["result"] = std::move(result);
        if (options.checks) {
            CheckSettings checkSettings = checkSettingsFor(input.request, input.record, "settings.");
            takeMaterialStrengths(calculated.run, productSettings(), checkSettings);
            ResultJson checks = checksJson(checkDesign(calculated, checkSettings, input.record),
                                           checkSettings, calculated.tables.method);
            detail::requireFiniteNumbers(checks, "");
            out["checks"] = std::move(checks);
        }
    } catch (const LineFailure& failure) {
        out.erase("result");
        out["error"] = {{"message", source + ": " + failure.message}, {"field", failure.field}};
    } catch (const DesignReadError& error) {
        out.erase("result");
        out["error"] = {{"message", error.what()},
                        {"field", error.field() == 0 ? ResultJson("design") : ResultJson(error.field())}};
    } catch (const SettingError& error) {
        out.erase("result");
        out["error"] = {{"message", source + ": " + error.what()}, {"field", error.setting()}};
    } catch (const std::exception& error) {
        // A refused design, a failed evaluation: the design as a whole.
        out.erase("result");
        const bool commandExit = dynamic_cast<const CommandExit*>(&error) != nullptr;
        out["error"] = {
            {"message", source + ": " + (commandExit ? "" : "the operation failed: ") + error.what()},
            {"field", ResultJson()}};
    }
    return out;
}

// One input line on its way: read in order, worked on by any thread, written in order.
struct Job {
    std::string line;
    std::size_t number = 0;
    std::string output;
    bool failed = false;
    bool done = false;
};

// The progress bar on standard error: the share of the input read, the lines written and failed.
class Progress {
public:
    Progress(const std::string& input) : shown_(isatty(STDERR_FILENO) == 1) {
        std::error_code error;
        if (input != "-" && std::filesystem::is_regular_file(input, error)) {
            total_ = std::filesystem::file_size(input, error);
        }
    }
    void update(std::uintmax_t bytesRead, std::size_t written, std::size_t failed, bool final) {
        if (!shown_) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!final && now - last_ < std::chrono::milliseconds(100)) {
            return;
        }
        last_ = now;
        constexpr int kWidth = 30;
        std::string line = "\r";
        if (total_ > 0) {
            const double share = std::min(1.0, static_cast<double>(bytesRead) / static_cast<double>(total_));
            const int filled = static_cast<int>(share * kWidth);
            line += "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
                    std::to_string(static_cast<int>(share * 100.0)) + "% ";
        }
        line += std::to_string(written) + " designs, " + std::to_string(failed) + " failed";
        std::cerr << line << (final ? "\n" : "") << std::flush;
    }

private:
    bool shown_;
    std::uintmax_t total_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

// The results go to standard output as they come, or to the file's temporary file, which replaces
// the file once the run is complete: a run that fails on the way (or is killed) leaves an existing
// file as it was, and the memory used does not grow with the number of designs.
class ResultStream {
    template <typename Step> static void outputFailure(Step step) {
        try {
            step();
        } catch (const ZelmError& error) {
            throw CommandExit(kExitUnreadable, error.what());
        }
    }

public:
    explicit ResultStream(const std::string& file) {
        if (!file.empty()) {
            outputFailure([&] { file_.emplace(file); });
        }
    }
    void write(const std::string& line) {
        if (file_) {
            outputFailure([&] {
                file_->write(line);
                file_->write("\n");
            });
        } else {
            std::cout << line << '\n';
        }
    }
    void commit() {
        if (file_) {
            outputFailure([&] { file_->commit(); });
        } else if (!std::cout.flush()) {
            throw CommandExit(kExitUnreadable, "the results cannot be written");
        }
    }

private:
    std::optional<StreamedOutputFile> file_;
};

void runBatch(const BatchOptions& options) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.input != "-") {
        std::error_code error;
        if (std::filesystem::is_directory(options.input, error)) {
            throw CommandExit(kExitUnreadable, options.input + ": a folder, not a file of designs");
        }
        file.open(options.input, std::ios::binary);
        if (!file) {
            throw CommandExit(kExitUnreadable, options.input + ": the file of designs cannot be read");
        }
        in = &file;
    }
    const CommandTexts texts;
    const BatchContext context{options, texts, readCheckSettings(options.settings, options.defaultRadius),
                               options.input == "-" ? std::filesystem::path()
                                                    : std::filesystem::path(options.input).parent_path()};
    ResultStream results(options.output);
    Progress progress(options.input);

    // Lines in flight, oldest first; at most `window` of them, so the work in hand does not grow with the
    // number of designs.
    const std::size_t window = 16 * static_cast<std::size_t>(options.jobs);
    std::deque<std::shared_ptr<Job>> inFlight;
    std::deque<std::shared_ptr<Job>> waiting;
    std::mutex mutex;
    std::condition_variable workReady, jobDone;
    bool inputEnded = false;
    std::size_t written = 0, failed = 0;

    auto worker = [&] {
        while (true) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                workReady.wait(lock, [&] { return !waiting.empty() || inputEnded; });
                if (waiting.empty()) {
                    return;
                }
                job = waiting.front();
                waiting.pop_front();
            }
            const ResultJson result = lineResult(job->line, job->number, context);
            std::string output = result.dump();
            {
                std::lock_guard lock(mutex);
                job->output = std::move(output);
                job->failed = result.contains("error");
                job->done = true;
            }
            jobDone.notify_all();
        }
    };
    // Writes the oldest line once it is done (the caller holds the lock).
    auto writeOldest = [&](std::unique_lock<std::mutex>& lock) {
        jobDone.wait(lock, [&] { return inFlight.front()->done; });
        const std::shared_ptr<Job> job = inFlight.front();
        inFlight.pop_front();
        failed += job->failed ? 1 : 0;
        ++written;
        results.write(job->output);
    };

    std::vector<std::thread> threads;
    for (unsigned i = 0; i < options.jobs; ++i) {
        threads.emplace_back(worker);
    }
    std::uintmax_t bytesRead = 0;
    std::size_t number = 0;
    std::string line;
    bool readFailed = false;
    try {
        while (std::getline(*in, line)) {
            ++number;
            bytesRead += line.size() + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.find_first_not_of(" \t") == std::string::npos) {
                continue; // blank lines hold no design
            }
            auto job = std::make_shared<Job>();
            job->line = std::move(line);
            job->number = number;
            std::unique_lock lock(mutex);
            while (inFlight.size() >= window) {
                writeOldest(lock);
            }
            inFlight.push_back(job);
            waiting.push_back(job);
            lock.unlock();
            workReady.notify_one();
            progress.update(bytesRead, written, failed, false);
        }
        readFailed = in->bad();
        std::unique_lock lock(mutex);
        inputEnded = true;
        workReady.notify_all();
        while (!inFlight.empty()) {
            writeOldest(lock);
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex);
            waiting.clear();
            inputEnded = true;
        }
        workReady.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
        throw;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    progress.update(bytesRead, written, failed, true);
    if (readFailed) {
        throw CommandExit(kExitUnreadable, options.input + ": the file of designs cannot be read to its end");
    }
    results.commit();
    if (failed > 0) {
        throw CommandExit(kExitRefused, std::to_string(failed) + " of " + std::to_string(written) +
                                            " designs failed; their lines hold the reasons");
    }
}

} // namespace

void registerBatchCommand(CLI::App& app) {
    auto options = std::make_shared<BatchOptions>();
    CLI::App* batch = app.add_subcommand(
        "batch", "Calculate many designs: one design per input line, one JSON line of results per design, "
                 "in input order");
    batch->footer(
        "Each line of IN is a design text, or a JSON object\n"
        "  {\"id\": <any JSON value, copied to the results>, \"design\": \"<design text>\",\n"
        "   \"settings\": {\"yield\": N/mm², \"tensile\": N/mm², \"speed\": rpm, \"bearing1\": type, "
        "\"bearing2\": type,\n"
        "                \"default_radius\": mm, and optionally a check settings record's \"material\",\n"
        "                \"fatigue\", \"bearings\" (docs/checks.md) in the place of --settings}}\n"
        "(settings as the options of check, used with --checks; a bearing file named by a line's record\n"
        "is read from IN's folder). Blank lines are skipped.\n"
        "Each output line holds \"line\" (the input line's number), \"id\" when given, and either\n"
        "\"result\" (the object calc --json prints; with --checks also \"checks\", the object of\n"
        "check --json) or \"error\": {\"message\", \"field\"} (the design text field's number, the\n"
        "key of the JSON line, or null for a design the calculation refuses). A failing line never\n"
        "ends the run; the exit status is 3 when any line failed. The results are written to the\n"
        "output file's temporary file as they come; it replaces the file only when the run is complete.\n" +
        std::string(kDesignTextFooter));
    batch->add_option("IN", options->input, "File of designs, one per line, or - for standard input")
        ->required();
    batch->add_option("--out", options->output,
                      "File of results (JSON lines); standard output when not given");
    batch->add_option("--jobs", options->jobs, "Worker threads (default: the number of processors)")
        ->check(CLI::Range(1U, 256U));
    batch->add_flag(
        "--checks", options->checks,
        "Also run the checks of check --json (strength, critical speed, bearing slopes, verification, "
        "fatigue, bearing lives)");
    batch->add_flag("--tables", options->tables, "Add the nine per-millimetre tables to each result");
    batch->add_option("--settings", options->settings,
                      "The check settings record (JSON, as check --settings) for every line without its own");
    batch->add_option("--default-radius", options->defaultRadius,
                      "Fillet radius in mm for every shoulder the check settings give none (as check)");
    addMethodOption(*batch, options->method);
    batch->callback([options] { runBatch(*options); });
}

} // namespace zelm::cli
