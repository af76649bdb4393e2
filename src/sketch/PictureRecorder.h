// The core's picture box: keeps what is drawn since the last clear (each line with the scale it was
// drawn under, so a later change of scale leaves it where it was, as on screen) and logs every
// operation for tests.
#pragma once

#include "sketch/PictureAnnotation.h"
#include "sketch/PictureBox.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelm {

struct PictureLine : LineSegment {
    Colour colour = kBlack;
    int16_t width = 1;
    LineStyle style = LineStyle::Solid;
    // The picture's scale when the line was drawn.
    double scaleWidth = 0.0;
    double scaleHeight = 0.0;

    bool operator==(const PictureLine&) const = default;
};

struct PictureOperation {
    enum class Kind { ScaleWidth, ScaleHeight, Clear, Line, Control };
    Kind kind = Kind::Clear;
    double scaleValue = 0.0; // ScaleWidth, ScaleHeight
    PictureLine line;        // Line
    std::string controlName; // Control
    LineControl control;     // Control
};

class PictureRecorder : public PictureBox {
public:
    // A new picture's scale is its size in twips, as a fresh picture box has it.
    PictureRecorder(std::string name, double widthTwips, double heightTwips);

    const std::string& name() const override { return name_; }
    double widthTwips() const override { return widthTwips_; }
    double heightTwips() const override { return heightTwips_; }
    double ScaleWidth() const override { return scaleWidth_; }
    double ScaleHeight() const override { return scaleHeight_; }
    void setScaleWidth(double width) override;
    void setScaleHeight(double height) override;
    void Cls() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour, int16_t width,
              LineStyle style) override;
    void setLineControl(const std::string& controlName, const LineControl& control) override;
    LineControl lineControl(const std::string& controlName) const override;
    void setAxisGlyph(const std::string& labelX, const std::string& labelY,
                      const std::string& labelZ) override;
    void setAnnotations(PictureAnnotations layer) override;

    // What the picture shows now.
    const std::vector<PictureLine>& lines() const { return lines_; }
    const std::vector<std::pair<std::string, LineControl>>& controls() const { return controls_; }
    const std::optional<std::array<std::string, 3>>& axisGlyph() const { return axisGlyph_; }
    const PictureAnnotations& annotations() const { return annotations_; }
    // The scale of the picture at its last clear (or at creation).
    double clearedScaleWidth() const { return clearedScaleWidth_; }
    double clearedScaleHeight() const { return clearedScaleHeight_; }

    // Every operation since creation or since forgetOperations().
    const std::vector<PictureOperation>& operations() const { return operations_; }
    void forgetOperations() { operations_.clear(); }

private:
    // Sets the scale of one direction and logs it; the scale of the last clear follows while
    // nothing is drawn.
    void setScale(PictureOperation::Kind kind, double value, double& scale, double& clearedScale);

    std::string name_;
    double widthTwips_;
    double heightTwips_;
    double scaleWidth_;
    double scaleHeight_;
    double clearedScaleWidth_;
    double clearedScaleHeight_;
    std::vector<PictureLine> lines_;
    std::vector<std::pair<std::string, LineControl>> controls_;
    std::optional<std::array<std::string, 3>> axisGlyph_;
    PictureAnnotations annotations_;
    std::vector<PictureOperation> operations_;
};

// The sizes of the designer's two pictures, in twips.
inline constexpr double kPicShaftWidthTwips = 7410;
inline constexpr double kPicShaftHeightTwips = 1860;
inline constexpr double kPictCalResWidthTwips = 10710;
inline constexpr double kPictCalResHeightTwips = 2250;

} // namespace zelm
