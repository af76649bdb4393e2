// The layering of the sources, read from their #include lines: every include of src/ and app/
// must follow the layer matrix of docs/architecture.md, Qt stays in src/ui and OpenCASCADE in
// src/part.
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders under src/ and what each may include besides itself. app/ may include every layer;
// python/ (the Python module) every layer but ui, and the headers of app/.
const std::map<std::string, std::set<std::string>>& layerMatrix() {
    static const std::map<std::string, std::set<std::string>> matrix = [] {
        const std::set<std::string> core = {"support", "model",  "calc",     "sketch", "host",   "materials",
                                            "results", "checks", "designer", "report", "replay", "entry"};
        std::map<std::string, std::set<std::string>> m = {
            {"support", {}},
            {"model", {"support"}},
            {"calc", {"model", "support"}},
            {"sketch", {"model", "support"}},
            {"host", {"model", "support"}},
            {"materials", {"support"}},
            {"results", {"calc", "model", "support"}},
            {"checks", {"calc", "results", "materials", "model", "support"}},
            {"designer", {"checks", "results", "sketch", "host", "materials", "calc", "model", "support"}},
            {"report",
             {"designer", "checks", "results", "sketch", "host", "materials", "calc", "model", "support"}},
            {"replay",
             {"designer", "checks", "results", "sketch", "host", "materials", "calc", "model", "support"}},
            {"entry",
             {"report", "replay", "designer", "checks", "results", "sketch", "host", "materials", "calc",
              "model", "support"}},
            {"part", {"host", "model", "support"}},
            {"ui", core},
        };
        std::set<std::string> all = core;
        all.insert({"part", "ui"});
        m["app"] = all;
        all.erase("ui");
        m["python"] = all;
        return m;
    }();
    return matrix;
}

// <QtCore/QString>, <QWidget>, <QtGlobal>, <qglobal.h>.
bool isQtHeader(const std::string& header) {
    static const std::regex qt(R"((Qt[A-Z0-9]\w*/.*)|(Qt|Q[A-Z])\w*|q[a-z0-9]+\.h)");
    return std::regex_match(header, qt);
}

bool isOpenCascadeHeader(const std::string& header) {
    return header.ends_with(".hxx") || header.ends_with(".lxx") || header.rfind("opencascade/", 0) == 0;
}

struct Include {
    std::string header;
    bool quoted;
};

std::vector<Include> includesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') {
            continue;
        }
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
            continue;
        }
        i = line.find_first_of("\"<", i + 7);
        if (i == std::string::npos) {
            continue;
        }
        const char close = line[i] == '"' ? '"' : '>';
        const std::size_t end = line.find(close, i + 1);
        if (end != std::string::npos) {
            found.push_back({line.substr(i + 1, end - i - 1), close == '"'});
        }
    }
    return found;
}

// Every include of the sources under root/src and root/app that breaks a rule, one line each:
// "src/calc/X.cpp: results/Y.h (calc may not include results)".
std::vector<std::string> layeringViolations(const fs::path& root) {
    std::vector<std::string> violations;
    const auto& matrix = layerMatrix();
    auto check = [&](const fs::path& file, const std::string& layer) {
        const std::string where = fs::relative(file, root).generic_string();
        for (const Include& include : includesOf(file)) {
            if (isQtHeader(include.header) && layer != "ui") {
                violations.push_back(where + ": " + include.header + " (Qt only in src/ui)");
                continue;
            }
            if (isOpenCascadeHeader(include.header) && layer != "part") {
                violations.push_back(where + ": " + include.header + " (OpenCASCADE only in src/part)");
                continue;
            }
            if (!include.quoted) {
                continue;
            }
            const auto slash = include.header.find('/');
            if (slash == std::string::npos) {
                // A header beside the file (app/) or, for the Python module, of app/; anything
                // else must be rooted at src/.
                if (!fs::exists(file.parent_path() / include.header) &&
                    !(layer == "python" && fs::exists(root / "app" / include.header))) {
                    violations.push_back(where + ": " + include.header + " (not rooted at src/)");
                }
                continue;
            }
            const std::string target = include.header.substr(0, slash);
            const auto allowed = matrix.find(layer);
            if (target == layer) {
                continue;
            }
            if (!matrix.contains(target)) {
                violations.push_back(where + ": " + include.header + " (no layer " + target + ")");
            } else if (allowed == matrix.end() || !allowed->second.contains(target)) {
                violations.push_back(where + ": " + include.header + " (" + layer + " may not include " +
                                     target + ")");
            }
        }
    };
    auto isSource = [](const fs::path& p) {
        const std::string ext = p.extension().string();
        return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
    };
    if (fs::is_directory(root / "src")) {
        for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                const std::string layer = fs::relative(entry.path(), root / "src").begin()->string();
                if (!matrix.contains(layer)) {
                    violations.push_back("src/" + layer + ": a folder that is no layer");
                    continue;
                }
                check(entry.path(), layer);
            }
        }
    }
    for (const std::string program : {"app", "python"}) {
        if (fs::is_directory(root / program)) {
            for (const auto& entry : fs::recursive_directory_iterator(root / program)) {
                if (entry.is_regular_file() && isSource(entry.path())) {
                    check(entry.path(), program);
                }
            }
        }
    }
    std::sort(violations.begin(), violations.end());
    violations.erase(std::unique(violations.begin(), violations.end()), violations.end());
    return violations;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

} // namespace

TEST(Layering, TheSourcesFollowTheLayerMatrix) {
    const auto violations = layeringViolations(ZELM_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

TEST(Layering, ForbiddenIncludesAreFound) {
    const zelm::testing::TestFolder tree;
    tree.write("src/model/Good.h", "#include \"support/Arithmetic.h\"\n#include <vector>\n");
    tree.write("src/calc/Up.cpp", "#include \"results/ResultTables.h\"\n");
    tree.write("src/results/Window.cpp", "#  include <QWidget>\n#include <QtCore/QString>\n");
    tree.write("src/host/Solid.cpp", "#include <TopoDS_Shape.hxx>\n");
    tree.write("src/part/Builder.cpp",
               "#include <BRepPrimAPI_MakeCylinder.hxx>\n#include \"host/PartBuilder.h\"\n");
    tree.write("src/ui/Main.cpp", "#include <QApplication>\n#include \"entry/DesignerRoot.h\"\n");
    tree.write("src/part/Qt.cpp", "#include <qglobal.h>\n");
    tree.write("src/gadgets/Thing.h", "#pragma once\n");
    tree.write("src/support/Stray.cpp", "#include \"Local.h\"\n");
    tree.write("app/main.cpp", "#include \"Commands.h\"\n#include \"ui/Main.h\"\n#include \"part/X.h\"\n");
    tree.write("app/Commands.h", "#pragma once\n");
    tree.write(
        "python/module.cpp",
        "#include \"Commands.h\"\n#include \"checks/X.h\"\n#include \"ui/Main.h\"\n#include \"Nowhere.h\"\n");

    const std::vector<std::string> expected = {
        "python/module.cpp: Nowhere.h (not rooted at src/)",
        "python/module.cpp: ui/Main.h (python may not include ui)",
        "src/calc/Up.cpp: results/ResultTables.h (calc may not include results)",
        "src/gadgets: a folder that is no layer",
        "src/host/Solid.cpp: TopoDS_Shape.hxx (OpenCASCADE only in src/part)",
        "src/part/Qt.cpp: qglobal.h (Qt only in src/ui)",
        "src/results/Window.cpp: QWidget (Qt only in src/ui)",
        "src/results/Window.cpp: QtCore/QString (Qt only in src/ui)",
        "src/support/Stray.cpp: Local.h (not rooted at src/)",
    };
    EXPECT_EQ(layeringViolations(tree.path()), expected);
}
