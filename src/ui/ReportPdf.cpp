// The report's PDF: Qt's rich text layout of the HTML page, with the inline SVG pictures drawn by
// QtSvg into images that the layout places where the pictures stood.
#include "ui/ReportPdf.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelm::ui {

namespace {

// The widest a picture is laid out, in the document's pixels of 1/96 inch: the text width of an
// A4 page within the 2 cm margins that the printed document keeps (170 mm), less a little. And
// how many image pixels each of them gets.
constexpr double kWidestPicture = 620.0;
constexpr double kPictureResolution = 3.0;

// Draws the picture into an image on white; an empty image when the SVG cannot be read.
QImage pictureImage(const QByteArray& svg, QSizeF& shownSize) {
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    shownSize = size * std::min(1.0, kWidestPicture / size.width());
    QImage image((shownSize * kPictureResolution).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace

std::string reportPdf(const std::string& html) {
    QTextDocument document;
    QString page = QString::fromStdString(html);
    int pictures = 0;
    for (qsizetype start = page.indexOf("<svg"); start >= 0; start = page.indexOf("<svg", start)) {
        const qsizetype end = page.indexOf("</svg>", start);
        if (end < 0) {
            break;
        }
        const qsizetype length = end + 6 - start;
        QSizeF shown;
        const QImage image = pictureImage(page.mid(start, length).toUtf8(), shown);
        QString replacement;
        if (!image.isNull()) {
            const QString name = QString("report-picture:%1").arg(++pictures);
            document.addResource(QTextDocument::ImageResource, QUrl(name), image);
            replacement = QString("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                              .arg(name)
                              .arg(std::lround(shown.width()))
                              .arg(std::lround(shown.height()));
        }
        page.replace(start, length, replacement);
        start += replacement.size();
    }
    document.setHtml(page);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator("ZELM Shaft");
        document.print(&writer);
    }
    if (bytes.isEmpty()) {
        throw std::runtime_error("the PDF document could not be printed");
    }
    return bytes.toStdString();
}

} // namespace zelm::ui
