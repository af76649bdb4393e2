#include "CheckCommandsSignOff.h"

#include "CommandSupport.h"
#include "Commands.h"
#include "support/DecimalCharacter.h"
#include "support/EnvironmentLocale.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace zelm::cli {

namespace {

using Json = nlohmann::ordered_json;

// A safety: infinite (no stress) is written as null with the reason beside it in the text.
Json safetyJson(double value) {
    return std::isfinite(value) ? Json(value) : Json();
}

Json loadingJson(const din743::LoadingFactors& f) {
    Json out;
    out["alpha"] = optionalJson(f.alpha);
    out["G_per_mm"] = optionalJson(f.G);
    out["n"] = optionalJson(f.n);
    out["beta_dBK"] = optionalJson(f.betaReference);
    out["K3_ratio"] = optionalJson(f.K3ratio);
    out["beta"] = f.beta;
    out["K2"] = f.K2;
    out["KF"] = f.KF;
    out["K"] = f.K;
    out["WK_MPa"] = f.WK;
    out["psi"] = f.psi;
    out["ADK_MPa"] = optionalJson(f.ADK);
    out["K2F"] = f.K2F;
    out["gamma_F"] = f.gammaF;
    out["FK_MPa"] = f.FK;
    return out;
}

std::string loadsText(const FatigueCheck& c) {
    return std::string("bending fully reversed (the shaft turns); torsion ") + torsionKindKey(c.torsion) +
           "; axial static; peak factor " + significantText(c.peakFactor, 4) + " for the static check";
}

} // namespace

CheckSettingsRecord checkSettingsFromText(const std::string& text, const std::filesystem::path& folder) {
    CheckSettingsRecord record = parseCheckSettings(text);
    if (!record.bearingFile.empty()) {
        std::filesystem::path file(record.bearingFile);
        if (file.is_relative()) {
            file = folder / file;
        }
        takeBearingsFromFile(record, parseBearingFile(readInputText(file.string(), "bearing file")));
    }
    return record;
}

CheckSettingsRecord readCheckSettings(const std::string& path, const std::optional<double>& defaultRadius) {
    CheckSettingsRecord record;
    if (!path.empty()) {
        const std::string text = readInputText(path, "check settings");
        try {
            record = checkSettingsFromText(text, path == "-" ? std::filesystem::path()
                                                             : std::filesystem::path(path).parent_path());
        } catch (const ZelmError& error) {
            throw CommandExit(kExitUnreadable, path + ": " + error.what());
        }
    }
    if (defaultRadius) {
        if (!(*defaultRadius > 0.0 && std::isfinite(*defaultRadius))) {
            throw CommandExit(kExitUnreadable,
                              "--default-radius: a fillet radius (mm) must be a number above 0");
        }
        record.defaultRadius = defaultRadius;
    }
    return record;
}

Json fatigueJson(const FatigueCheck& c) {
    Json out;
    out["method"] = c.method;
    out["load_case"] = static_cast<int>(c.loadCase);
    out["loads"] = loadsText(c);
    out["torsion"] = torsionKindKey(c.torsion);
    out["peak_factor"] = c.peakFactor;
    out["S_min"] = c.sMin;
    out["d_eff_mm"] = c.dEff;
    if (c.material.material) {
        const din743::Material& m = *c.material.material;
        out["material"] = {{"class", din743::materialClassKey(m.materialClass)},
                           {"sigma_B_MPa", m.sigmaB},
                           {"sigma_S_MPa", m.sigmaS},
                           {"source", c.material.source}};
    } else {
        out["material"] = {{"not_known", c.material.reason}};
    }
    Json notches = Json::array();
    for (const NotchCheck& n : c.notches) {
        const din743::Result& r = n.result;
        Json row;
        row["x_mm"] = n.x;
        row["kind"] = din743::notchKindName(n.site.kind);
        row["feature"] = n.site.feature;
        row["section"] = n.site.section;
        row["d_mm"] = n.d;
        row["D_mm"] = n.site.D;
        row["r_mm"] = n.site.r;
        row["t_mm"] = n.site.t;
        if (!n.site.model.empty()) {
            row["model"] = n.site.model;
        }
        row["verdict"] = verdictText(n.verdict);
        if (!r.checked) {
            row["not_checked"] = r.notCheckedReason;
        } else {
            row["x_S_F_mm"] = n.xSF;
            row["stresses_MPa"] = {
                {"sigma_zdm", n.stresses.axialMean},  {"sigma_ba", n.stresses.bendingAmplitude},
                {"tau_tm", n.stresses.torsionMean},   {"tau_ta", n.stresses.torsionAmplitude},
                {"sigma_zdmax", n.stresses.axialMax}, {"sigma_bmax", n.stresses.bendingMax},
                {"tau_tmax", n.stresses.torsionMax}};
            row["K1B"] = r.K1B;
            row["K1S"] = r.K1S;
            row["sigma_B_d_MPa"] = r.sigmaBd;
            row["sigma_S_d_MPa"] = r.sigmaSd;
            if (r.dBK > 0.0) {
                row["d_BK_mm"] = r.dBK;
            }
            row["phi"] = r.phi;
            row["alpha_zd"] = optionalJson(r.tension.alpha);
            row["alpha_b"] = optionalJson(r.bending.alpha);
            row["alpha_t"] = optionalJson(r.torsion.alpha);
            row["beta_zd"] = r.tension.beta;
            row["beta_b"] = r.bending.beta;
            row["beta_t"] = r.torsion.beta;
            row["K2"] = r.bending.K2;
            row["KF_sigma"] = r.bending.KF;
            row["KF_tau"] = r.torsion.KF;
            row["KV"] = r.KV;
            row["K_sigma_zd"] = r.tension.K;
            row["K_sigma"] = r.bending.K;
            row["K_tau"] = r.torsion.K;
            row["sigma_zdWK"] = r.tension.WK;
            row["sigma_bWK"] = r.bending.WK;
            row["tau_tWK"] = r.torsion.WK;
            row["psi_zd"] = r.tension.psi;
            row["psi_b"] = r.bending.psi;
            row["psi_t"] = r.torsion.psi;
            row["sigma_mv"] = r.sigmaMv;
            row["tau_mv"] = r.tauMv;
            row["sigma_zdADK"] = optionalJson(r.tension.ADK);
            row["sigma_bADK"] = optionalJson(r.bending.ADK);
            row["tau_tADK"] = optionalJson(r.torsion.ADK);
            row["K2F_b"] = r.bending.K2F;
            row["K2F_t"] = r.torsion.K2F;
            row["gamma_F_zd"] = r.tension.gammaF;
            row["gamma_F_b"] = r.bending.gammaF;
            row["sigma_zdFK"] = r.tension.FK;
            row["sigma_bFK"] = r.bending.FK;
            row["tau_tFK"] = r.torsion.FK;
            row["factors"] = {{"tension", loadingJson(r.tension)},
                              {"bending", loadingJson(r.bending)},
                              {"torsion", loadingJson(r.torsion)}};
            row["S_D"] = safetyJson(r.SD);
            row["S_F"] = safetyJson(r.SF);
        }
        row["notes"] = r.notes;
        notches.push_back(row);
    }
    out["notches"] = notches;
    auto smallest = [&](const std::optional<std::size_t>& index, bool fatigue) {
        if (!index) {
            return Json();
        }
        const NotchCheck& n = c.notches[*index];
        return Json{{"value", safetyJson(fatigue ? n.result.SD : n.result.SF)},
                    {"x_mm", fatigue ? n.x : n.xSF},
                    {"feature", n.site.feature}};
    };
    out["smallest_S_D"] = smallest(c.smallestSD, true);
    out["smallest_S_F"] = smallest(c.smallestSF, false);
    out["verdict"] = verdictText(c.verdict);
    return out;
}

Json bearingLivesJson(const BearingLifeCheck& c) {
    Json out;
    out["method"] = "ISO 281 (2007) basic and modified rating life";
    out["speed_rpm"] = optionalJson(c.speed);
    out["required_life_h"] = optionalJson(c.requiredHours);
    out["reliability_percent"] = c.reliability;
    Json supports = Json::array();
    for (const auto& s : c.supports) {
        const iso281::Life& l = s.life;
        Json row{{"position_mm", s.position}, {"Fr_N", s.Fr}, {"Fa_N", s.Fa}};
        if (s.bearing) {
            row["type"] = bearingSlopeLimit(s.bearing->type).key;
            row["designation"] = s.bearing->designation;
            row["C_N"] = s.bearing->C;
        }
        if (l.checked) {
            row["X"] = l.X;
            row["Y"] = l.Y;
            row["e"] = optionalJson(l.e);
            row["f0_Fa_C0"] = optionalJson(l.f0FaC0);
            row["P_N"] = l.P;
            row["p"] = l.p;
            row["L10_million_rev"] = l.L10;
            row["L10h_h"] = optionalJson(l.L10h);
            row["a1"] = l.a1;
            row["nu1_mm2_s"] = optionalJson(l.nu1);
            row["kappa"] = optionalJson(l.kappa);
            row["a_ISO"] = optionalJson(l.aISO);
            row["Lnm_million_rev"] = l.Lnm;
            row["Lnmh_h"] = optionalJson(l.Lnmh);
        } else {
            row["not_checked"] = l.notCheckedReason;
        }
        row["notes"] = l.notes;
        row["verdict"] = verdictText(l.verdict);
        supports.push_back(row);
    }
    out["supports"] = supports;
    out["verdict"] = verdictText(c.verdict);
    return out;
}

void printSignOff(std::ostream& out, const SignOff& signOff) {
    const LocaleSource& locale = userLocale();
    auto num = [&](double value, int significant = 4) {
        if (!std::isfinite(value)) {
            return std::string("-");
        }
        return toLocaleDecimal(significantText(value, significant), locale);
    };
    auto opt = [&](const std::optional<double>& value, int significant = 4) {
        return value ? num(*value, significant) : std::string("-");
    };
    auto mm = [&](double value) { return toLocaleDecimal(trimmedDecimalText(value, 2), locale); };

    const FatigueCheck& f = signOff.fatigue;
    out << "Fatigue and static strength at the notches (" << f.method << "): " << verdictText(f.verdict)
        << '\n'
        << "  load case " << static_cast<int>(f.loadCase) << "; " << loadsText(f) << "; S_min " << num(f.sMin)
        << '\n';
    if (f.material.material) {
        const din743::Material& m = *f.material.material;
        out << "  material: " << din743::materialClassKey(m.materialClass) << ", sigma_B " << num(m.sigmaB)
            << " and sigma_S " << num(m.sigmaS) << " N/mm² at the reference diameter (" << f.material.source
            << "); d_eff " << mm(f.dEff) << " mm\n";
    } else {
        out << "  material: " << f.material.reason << '\n';
    }
    const char* columns[] = {"x mm",   "notch",  "d mm",  "a_b",   "a_t",  "n_b",  "n_t",
                             "b_b",    "b_t",    "K2",    "KF_s",  "KF_t", "K_s",  "K_t",
                             "s_bWK",  "t_tWK",  "psi_b", "psi_t", "s_ba", "t_tm", "t_ta",
                             "s_bADK", "t_tADK", "s_bFK", "t_tFK", "S_D",  "S_F",  "verdict"};
    std::ostringstream header;
    for (const char* c : columns) {
        header << std::setw(std::string(c) == "notch" ? 34 : 9) << c;
    }
    out << header.str() << '\n';
    for (const NotchCheck& n : f.notches) {
        const din743::Result& r = n.result;
        std::ostringstream row;
        row << std::setw(9) << mm(n.x) << std::setw(34) << n.site.feature + (n.site.model.empty() ? "" : " *")
            << std::setw(9) << mm(n.d);
        if (!r.checked) {
            row << "  not checked: " << r.notCheckedReason;
        } else {
            for (const std::string& cell : {opt(r.bending.alpha),
                                            opt(r.torsion.alpha),
                                            opt(r.bending.n),
                                            opt(r.torsion.n),
                                            num(r.bending.beta),
                                            num(r.torsion.beta),
                                            num(r.bending.K2),
                                            num(r.bending.KF),
                                            num(r.torsion.KF),
                                            num(r.bending.K),
                                            num(r.torsion.K),
                                            num(r.bending.WK),
                                            num(r.torsion.WK),
                                            num(r.bending.psi),
                                            num(r.torsion.psi),
                                            num(n.stresses.bendingAmplitude),
                                            num(n.stresses.torsionMean),
                                            num(n.stresses.torsionAmplitude),
                                            opt(r.bending.ADK),
                                            opt(r.torsion.ADK),
                                            num(r.bending.FK),
                                            num(r.torsion.FK),
                                            num(r.SD, 3),
                                            num(r.SF, 3)}) {
                row << std::setw(9) << cell;
            }
            row << std::setw(9) << verdictText(n.verdict);
        }
        out << row.str() << '\n';
        if (!n.site.model.empty()) {
            out << "           * model: " << n.site.model << '\n';
        }
        for (const std::string& note : r.notes) {
            out << "           note: " << note << '\n';
        }
    }
    if (f.smallestSD) {
        const NotchCheck& n = f.notches[*f.smallestSD];
        out << "  smallest S_D " << num(n.result.SD, 3) << " at " << mm(n.x) << " mm (" << n.site.feature
            << ")\n";
    }
    if (f.smallestSF) {
        const NotchCheck& n = f.notches[*f.smallestSF];
        out << "  smallest S_F " << num(n.result.SF, 3) << " at " << mm(n.xSF) << " mm (" << n.site.feature
            << ")\n";
    }
    const auto firstChecked = std::find_if(f.notches.begin(), f.notches.end(),
                                           [](const NotchCheck& n) { return n.result.checked; });
    out << "  symbols: a alpha, n support number, b beta, s sigma, t tau; stresses and limits in N/mm²";
    if (firstChecked != f.notches.end()) {
        out << "; K1B " << num(firstChecked->result.K1B) << ", K1S " << num(firstChecked->result.K1S)
            << ", sigma_B(d) " << num(firstChecked->result.sigmaBd) << ", sigma_S(d) "
            << num(firstChecked->result.sigmaSd);
    }
    out << "\n\n";

    const BearingLifeCheck& b = signOff.lives;
    out << "Bearing rating life (ISO 281): " << verdictText(b.verdict) << '\n'
        << "  speed " << (b.speed ? num(*b.speed, 6) + " rpm" : std::string("not given"))
        << ", required life "
        << (b.requiredHours ? num(*b.requiredHours, 6) + " h" : std::string("not given")) << ", reliability "
        << num(b.reliability) << " %\n";
    for (std::size_t j = 0; j < 2; ++j) {
        const auto& s = b.supports[j];
        const iso281::Life& l = s.life;
        out << "  support " << j + 1 << " at " << mm(s.position) << " mm";
        if (s.bearing) {
            out << ", " << bearingSlopeLimit(s.bearing->type).name
                << (s.bearing->designation.empty() ? "" : " " + s.bearing->designation);
        }
        out << ": Fr " << num(s.Fr, 5) << " N, Fa " << num(s.Fa, 5) << " N";
        if (!l.checked) {
            out << ": not checked: " << l.notCheckedReason << '\n';
            continue;
        }
        out << "\n    X " << num(l.X) << ", Y " << num(l.Y) << (l.e ? ", e " + num(*l.e) : std::string())
            << (l.f0FaC0 ? ", f0*Fa/C0 " + num(*l.f0FaC0) : std::string()) << ", P " << num(l.P, 5)
            << " N, p " << num(l.p) << "\n    L10 " << num(l.L10, 5) << " million revolutions"
            << (l.L10h ? ", " + num(*l.L10h, 7) + " h" : std::string()) << "; a1 " << num(l.a1);
        if (l.aISO) {
            out << ", nu1 " << opt(l.nu1) << " mm²/s, kappa " << opt(l.kappa) << ", a_ISO " << num(*l.aISO);
        }
        out << "; Lnm " << num(l.Lnm, 5) << " million revolutions"
            << (l.Lnmh ? ", " + num(*l.Lnmh, 7) + " h" : std::string()) << ": " << verdictText(l.verdict)
            << '\n';
        for (const std::string& note : l.notes) {
            out << "    note: " << note << '\n';
        }
    }
    out << '\n';
}

} // namespace zelm::cli
