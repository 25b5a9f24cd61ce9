#include "window/WorksheetPdf.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <map>
#include <utility>

#include "window/InstalledFamilies.h"

namespace WorksheetPdf {

namespace {

// The layout's pen for QPen: each of Worksheet::Cap and Worksheet::Join in
// its order.
constexpr Qt::PenCapStyle Caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
constexpr Qt::PenJoinStyle Joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws the layout's pages in millimetres onto the writer's device units.
class PageDrawer {
  public:
    PageDrawer(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter),
          unitsPerMm_(writer.resolution() / Worksheet::MillimetresPerInch),
          families_(TextFamilies()) {}

    void Draw(const Worksheet::Page& page) {
        painter_.setBrush(Qt::NoBrush);
        for (const Worksheet::Line& l : page.lines) {
            painter_.setPen(Pen(page.pen, l.width));
            painter_.drawLine(Point(l.x1, l.y1), Point(l.x2, l.y2));
        }
        for (const Worksheet::Box& b : page.boxes) {
            painter_.setPen(Pen(page.pen, b.stroke));
            painter_.drawRect(
                QRectF(Point(b.left, b.top), Point(b.left + b.width, b.top + b.height)));
        }
        painter_.setPen(Qt::black);
        for (const Worksheet::Text& t : page.texts) {
            const auto& [font, metrics] = Font(t.points, t.bold);
            const QString text = ToQString(t.text);
            QPointF at = Point(t.x, t.y);
            if (t.anchor != Worksheet::Anchor::Start) {
                const qreal width = metrics.horizontalAdvance(text);
                at.rx() -= t.anchor == Worksheet::Anchor::Middle ? width / 2 : width;
            }
            painter_.setFont(font);
            painter_.drawText(at, text);
        }
    }

  private:
    QPointF Point(double x, double y) const { return {x * unitsPerMm_, y * unitsPerMm_}; }

    // Black, at the layout's width, with its ends and corners.
    QPen Pen(Worksheet::Pen pen, double widthMm) const {
        return {Qt::black, widthMm * unitsPerMm_, Qt::SolidLine, Caps[static_cast<int>(pen.cap)],
                Joins[static_cast<int>(pen.join)]};
    }

    // A font of the layout with its metrics on this device, made once.
    const std::pair<QFont, QFontMetricsF>& Font(double points, bool bold) {
        const auto key = std::make_pair(points, bold);
        auto at = fonts_.find(key);
        if (at == fonts_.end()) {
            QFont font;
            font.setFamilies(families_);
            font.setPointSizeF(points);
            font.setBold(bold);
            at = fonts_.emplace(key, std::make_pair(font, QFontMetricsF(font, &writer_))).first;
        }
        return at->second;
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    double unitsPerMm_;
    QStringList families_; // the first of the layout's that is installed
    std::map<std::pair<double, bool>, std::pair<QFont, QFontMetricsF>> fonts_;
};

} // namespace

bool Write(const std::vector<Worksheet::Page>& pages, QIODevice& device, const QString& creator) {
    QPdfWriter writer(&device);
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(Worksheet::PageWidth, Worksheet::PageHeight), QPageSize::Millimeter),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    writer.setTitle(pages.empty() ? QString() : ToQString(pages.front().title));
    writer.setCreator(creator);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    PageDrawer drawer(writer, painter);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
        }
        drawer.Draw(pages[i]);
    }
    return painter.end();
}

QStringList TextFamilies() {
    return InstalledFamilies(Worksheet::Families);
}

bool DrawsJapanese(const QStringList& families) {
    // Kanji, kana and full-width forms, as the worksheet's texts have them.
    const QString sample = QStringLiteral("密度の練習問題セット（７）＝÷");
    return std::any_of(families.begin(), families.end(), [&sample](const QString& family) {
        if (!QFontDatabase::hasFamily(family) ||
            !QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
            return false;
        }
        const QRawFont face = QRawFont::fromFont(QFont(family), QFontDatabase::Japanese);
        return face.isValid() && std::all_of(sample.begin(), sample.end(), [&face](QChar c) {
                   return face.supportsCharacter(c);
               });
    });
}

} // namespace WorksheetPdf
