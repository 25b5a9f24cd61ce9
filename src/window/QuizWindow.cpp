#include "window/QuizWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>

#include "form/FormLayout.h"

namespace {

// The drawing's pixels in the toolkit's native image format where the
// machine's byte order allows, so that painting them is a plain copy.
constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
constexpr Drawing::ByteOrder PixelOrder =
    LittleEndian ? Drawing::ByteOrder::Bgra : Drawing::ByteOrder::Rgba;
constexpr QImage::Format PixelFormat =
    LittleEndian ? QImage::Format_RGB32 : QImage::Format_RGBX8888;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first of the families that is installed, or all of them when none is
// (the toolkit then picks a substitute). Naming only the installed one
// spares the toolkit a search through the missing ones for every font.
template <std::size_t N> QStringList Installed(const std::array<std::string_view, N>& families) {
    const QStringList installed = QFontDatabase::families();
    QStringList all;
    for (const std::string_view family : families) {
        all << ToQString(family);
        if (installed.contains(all.back())) {
            return {all.back()};
        }
    }
    return all;
}

// A font of the layout. Sizes are given in pixels (points at 96 dpi) so the
// layout does not depend on the screen's dpi.
QFont ToQFont(FormLayout::Font font) {
    static const QStringList proportional = Installed(FormLayout::ProportionalFamilies);
    static const QStringList monospace = Installed(FormLayout::MonospaceFamilies);
    QFont q;
    q.setFamilies(font.face == FormLayout::Face::Monospace ? monospace : proportional);
    q.setPixelSize(font.pixels);
    q.setBold(font.face != FormLayout::Face::Window);
    q.setStyleHint(QFont::SansSerif);
    // Unhinted outlines look the same at these sizes and spare the
    // auto-hinter's work on every glyph at start-up.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

Qt::Alignment ToQt(FormLayout::Alignment alignment) {
    switch (alignment) {
    case FormLayout::Alignment::Left:
        return Qt::AlignLeft;
    case FormLayout::Alignment::Centre:
        return Qt::AlignHCenter;
    case FormLayout::Alignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QColor ToQColor(Colour c) {
    return {c.red, c.green, c.blue};
}

void SetColours(QWidget* widget, Colour text, Colour background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(text));
    palette.setColor(QPalette::Window, ToQColor(background));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The caption with its run of ideographic spaces narrowed just enough for
// the whole caption to fit `width`, so that a box laid over the blanks (the
// score box) leaves the words on either side visible. Plain text when it
// fits as it is or has no such run.
QString FittedCaption(const QString& caption, const QFont& font, int width) {
    const QByteArray utf8 = caption.toUtf8();
    const FormHost::CaptionParts parts = FormHost::SplitCaption(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (parts.count == 0) {
        return caption; // nothing to narrow; not worth measuring
    }
    const int narrowing = FormLayout::BlankNarrowing(
        QFontMetrics(font).horizontalAdvance(caption) - width, parts.count);
    if (narrowing == 0) {
        return caption;
    }
    return QString("<p style=\"white-space:pre\">%1<span style=\"letter-spacing:-%2px\">%3</span>"
                   "%4</p>")
        .arg(ToQString(parts.before).toHtmlEscaped())
        .arg(narrowing)
        .arg(ToQString(parts.blanks), ToQString(parts.after).toHtmlEscaped());
}

void ShowCaption(QLabel* label, const QString& caption) {
    label->setText(FittedCaption(caption, label->font(), label->contentsRect().width()));
}

} // namespace

QuizWindow::QuizWindow(QWidget* parent) : QWidget(parent), FormHost(PixelOrder) {
    setObjectName("Form1");
    setWindowTitle(ToQString(FormLayout::Title));
    setFixedSize(FormLayout::Width, FormLayout::Height);
    SetColours(this, FormLayout::White, FormLayout::Black);
    // A text box lays out its empty text in the application's font before
    // it takes any other: make that a font the window uses anyway, not one
    // more to load.
    const QFont windowFont = ToQFont(FormLayout::WindowFont);
    QApplication::setFont(windowFont);
    setFont(windowFont);
    // paintEvent paints every pixel itself; no need to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildControls();
    Load();
}

QuizWindow::~QuizWindow() = default;

// One widget per row of the layout, in the table's order (a later control
// lies above an earlier one), each found again by its row.
void QuizWindow::BuildControls() {
    widgets_.reserve(FormLayout::Controls.size());
    for (const FormLayout::ControlEntry& entry : FormLayout::Controls) {
        QWidget* widget = nullptr;
        switch (entry.kind) {
        case FormLayout::Kind::Label: {
            auto* label = new QLabel(this);
            label->setAlignment(ToQt(entry.alignment) | Qt::AlignTop);
            SetColours(label, entry.foreground, entry.background);
            if (entry.framed) {
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
                label->setLineWidth(1);
            }
            widget = label;
            break;
        }
        case FormLayout::Kind::TextBox: {
            auto* box = new QLineEdit(ToQString(entry.text), this);
            box->setAlignment(ToQt(entry.alignment) | Qt::AlignVCenter);
            // An entry of any length is kept whole.
            box->setMaxLength(std::numeric_limits<int>::max());
            if (!entry.enabled) {
                // Disabled boxes still show the question numbers, the marks
                // and the credit: a darker grey than the usual one keeps them
                // legible.
                QPalette palette = box->palette();
                palette.setColor(QPalette::Disabled, QPalette::Text,
                                 ToQColor(FormLayout::DisabledText));
                box->setPalette(palette);
            }
            widget = box;
            break;
        }
        case FormLayout::Kind::Button: {
            auto* button = new QPushButton(ToQString(entry.text), this);
            // Enter presses the focused button, as Space does.
            button->setAutoDefault(true);
            Connect(button, entry);
            widget = button;
            break;
        }
        }
        widget->setObjectName(ToQString(entry.name));
        widget->setGeometry(entry.rect.left, entry.rect.top, entry.rect.width, entry.rect.height);
        widget->setFont(ToQFont(entry.font));
        widget->setEnabled(entry.enabled);
        // What a screen reader announces; labels are announced by their
        // captions.
        widget->setAccessibleName(ToQString(entry.accessibleName));
        if (!entry.visible) {
            widget->hide();
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            ShowCaption(label, ToQString(entry.text));
        }
        widgets_.push_back(widget);
    }

    // Keyboard focus order; the window opens on the first.
    QWidget* previous = nullptr;
    for (const std::string_view name : FormLayout::FocusOrder) {
        QWidget* widget = widgets_[FormLayout::IndexNamed(name)];
        if (previous == nullptr) {
            widget->setFocus();
        } else {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

void QuizWindow::Connect(QPushButton* button, const FormLayout::ControlEntry& entry) {
    connect(button, &QPushButton::clicked, this, [this, &entry] { Press(entry); });
}

void QuizWindow::ShowCentred() {
    const QScreen* screen = this->screen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - FormLayout::Width) / 2,
             area.y() + (area.height() - FormLayout::Height) / 2);
    }
    show();
}

QImage QuizWindow::DrawingImage() const {
    const Drawing& drawing = Picture();
    QImage picture(drawing.Pixels(), drawing.DeviceWidth(), drawing.DeviceHeight(),
                   static_cast<qsizetype>(drawing.DeviceWidth()) * 4, PixelFormat);
    picture.setDevicePixelRatio(drawing.Ratio());
    return picture;
}

// The changed device pixels, widened to whole pixels of the layout.
void QuizWindow::DrawingChanged() {
    for (const Drawing::Area& area : Picture().TakeChanged()) {
        const Drawing::Area layout = Picture().LayoutCovering(area);
        update(layout.left, layout.top, layout.right - layout.left, layout.bottom - layout.top);
    }
}

// Shown, or moved to a screen of another pixel ratio: the lines afresh at
// this one. (A paint follows, which covers every pixel it must.)
void QuizWindow::FollowScreenRatio() {
    if (FormHost::FollowScreenRatio(devicePixelRatioF())) {
        Picture().TakeChanged();
    }
}

// The drawing is kept at the resolution of the screen the window is on, and
// copied pixel for pixel: each of its device pixels is one of the window's.
void QuizWindow::paintEvent(QPaintEvent* event) {
    FollowScreenRatio();
    QPainter painter(this);
    const QImage picture = DrawingImage();
    const double ratio = picture.devicePixelRatio();
    // The device pixels the event's rectangle touches, and the same place in
    // layout pixels, so that nothing is scaled on the way.
    const QRect rect = event->rect();
    const Drawing::Area device = Picture().DeviceTouched(
        {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    if (device.Empty()) {
        return;
    }
    const QRectF source(device.left, device.top, device.right - device.left,
                        device.bottom - device.top);
    painter.drawImage(QRectF(source.topLeft() / ratio, source.size() / ratio), picture, source);
}

QWidget* QuizWindow::Widget(Control control) const {
    return widgets_[FormLayout::IndexOf(control)];
}

QLineEdit* QuizWindow::Box(Control box) const {
    return qobject_cast<QLineEdit*>(Widget(box));
}

std::string QuizWindow::GetText(Control box) const {
    const QLineEdit* edit = Box(box);
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

void QuizWindow::SetText(Control box, std::string_view text) {
    if (QLineEdit* edit = Box(box)) {
        edit->setText(ToQString(text));
    }
}

void QuizWindow::SetCaption(Control label, std::string_view text) {
    if (auto* shown = qobject_cast<QLabel*>(Widget(label))) {
        ShowCaption(shown, ToQString(text));
    }
}

void QuizWindow::SetVisible(Control label, bool shown) {
    Widget(label)->setVisible(shown);
}

void QuizWindow::SetPosition(Control box, int left, int top) {
    Widget(box)->move(left, top);
}

// Called once: after it the quiz ignores every event, so no handler runs.
void QuizWindow::EndProgram() {
    close();
    QCoreApplication::exit(0);
}

void QuizWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first problem is posed once, when the window first appears; a
    // later show or activation (switching programs) poses nothing new.
    FollowScreenRatio(); // the first problem drawn straight at the screen's ratio
    Activate();
}

void QuizWindow::closeEvent(QCloseEvent* event) {
    // Closing from the title bar ends the program like Quit (which does
    // nothing more once the program has ended).
    Quiz().Command1_Click();
    event->accept();
}
