#include "window/QuizWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include "figure/CubeFigure.h"
#include "form/FormLayout.h"
#include "host/SetTitle.h"
#include "window/InstalledFamilies.h"

// One thing a screen reader finds in the window that has no widget of its
// own: an area of the drawing, named by what is drawn there, or the
// notification that carries the announcements and its text. Once
// registered, the accessibility framework owns it; the window deletes it.
class WindowPart final : public QAccessibleInterface {
  public:
    WindowPart(QWidget* window, QAccessible::Role role, FormLayout::Rect area)
        : window_(window), role_(role), area_(area) {}

    void SetName(const QString& name) { name_ = name; }
    void Adopt(WindowPart* child) {
        children_.push_back(child);
        child->parent_ = this;
    }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return window_.isNull() ? nullptr : window_->windowHandle();
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return parent_ != nullptr ? parent_ : QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)]
                                                  : nullptr;
    }
    int childCount() const override { return static_cast<int>(children_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto at = std::find(children_.begin(), children_.end(), child);
        return at == children_.end() ? -1 : static_cast<int>(at - children_.begin());
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? name_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (window_.isNull()) {
            return {};
        }
        return {window_->mapToGlobal(QPoint(area_.left, area_.top)),
                QSize(area_.width, area_.height)};
    }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = window_.isNull() || !window_->isVisible();
        return state;
    }

  private:
    QPointer<QWidget> window_;
    QAccessible::Role role_;
    FormLayout::Rect area_;
    QString name_;
    WindowPart* parent_ = nullptr;
    std::vector<WindowPart*> children_;
};

// How the window has a screen reader say something once, politely and
// without moving the focus. From Qt 6.8 on, an announcement event carries
// the words. Before it (Qt 6.4 of Debian 12), a notification shows them, as
// its text: screen readers read a notification as it is shown. A moment
// later, once they have had it, the text is taken away again, so that the
// window read from the top does not end with words said long before.
class Announcer final {
  public:
    explicit Announcer(QWidget* window);

    void Say(const QString& words);

    // What a screen reader finds of it in the window, each once: the
    // notification and its text (nothing from Qt 6.8 on).
    std::vector<WindowPart*> Parts() const;
    // Where it stands among the window's children, last (null from Qt 6.8
    // on).
    WindowPart* Notification() const;

  private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // How long the notification keeps its text after showing it.
    static constexpr std::chrono::milliseconds KeptFor{2000};
    // Shown to screen readers only, and only by the event that announces
    // its text: a widget would send them one as the window opens and
    // another as it closes.
    WindowPart* notification_;
    WindowPart* text_;
    QTimer clearing_;
    void SetText(const QString& words);
#else
    QWidget* window_;
#endif
};

// The window for a screen reader: its controls, with the parts of the
// window that have no widget among them (QuizWindow::AccessibleChildren).
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QuizWindow* window) : QAccessibleWidget(window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        const auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() ? -1 : static_cast<int>(at - children.begin());
    }
    // What lies at a point of the screen: the topmost shown control there
    // (a later one lies above an earlier one), else the area of the drawing.
    QAccessibleInterface* childAt(int x, int y) const override {
        const std::vector<QAccessibleInterface*> controls = Controls();
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            if (!(*it)->state().invisible && (*it)->rect().contains(x, y)) {
                return *it;
            }
        }
        for (QAccessibleInterface* part : Window()->Parts()) {
            if (part->rect().contains(x, y)) {
                return part;
            }
        }
        return nullptr;
    }

  private:
    QuizWindow* Window() const { return static_cast<QuizWindow*>(widget()); }
    std::vector<QAccessibleInterface*> Controls() const {
        std::vector<QAccessibleInterface*> controls;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            controls.push_back(QAccessibleWidget::child(i));
        }
        return controls;
    }
    std::vector<QAccessibleInterface*> Children() const {
        return Window()->AccessibleChildren(Controls());
    }
};

namespace {

QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(QuizWindow::staticMetaObject.className())) {
        return new WindowAccessible(static_cast<QuizWindow*>(object));
    }
    return nullptr;
}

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

// A font of the layout. Sizes are given in pixels (points at 96 dpi) so the
// layout does not depend on the screen's dpi.
QFont ToQFont(FormLayout::Font font) {
    static const QStringList proportional = InstalledFamilies(FormLayout::ProportionalFamilies);
    static const QStringList monospace = InstalledFamilies(FormLayout::MonospaceFamilies);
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

QuizWindow::QuizWindow(std::optional<int> set, QWidget* parent)
    : QWidget(parent), FormHost(PixelOrder) {
    // Before anything asks how a screen reader finds the window.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    if (set) {
        ChooseSet(*set);
    }
    setObjectName("Form1");
    setWindowTitle(ToQString(FormTitle(ChosenSet())));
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
    BuildParts();
    Load();
}

QuizWindow::~QuizWindow() {
    for (WindowPart* part : Parts()) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
    }
}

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

void QuizWindow::BuildParts() {
    key_ = new WindowPart(this, QAccessible::Graphic, KeyArea);
    key_->SetName(ToQString(UnitCubeKeyWords));
    figure_ = new WindowPart(this, QAccessible::Graphic, FigureArea);
    announcer_ = std::make_unique<Announcer>(this);
    for (WindowPart* part : Parts()) {
        QAccessible::registerAccessibleInterface(part);
    }
}

std::vector<WindowPart*> QuizWindow::Parts() const {
    std::vector<WindowPart*> parts{key_, figure_};
    for (WindowPart* part : announcer_->Parts()) {
        parts.push_back(part);
    }
    return parts;
}

// Read in the order a sighted pupil reads the form: the key with its
// caption beside it, the figure before the weight's sentence, the
// notification last.
std::vector<QAccessibleInterface*>
QuizWindow::AccessibleChildren(const std::vector<QAccessibleInterface*>& controls) const {
    if (widgets_.size() < FormLayout::Controls.size() || announcer_ == nullptr) {
        return controls; // still being built
    }
    const QWidget* keyCaption = widgets_[FormLayout::IndexNamed(KeyCaption)];
    const QWidget* weightSentence = widgets_[FormLayout::IndexNamed(WeightSentence)];
    std::vector<QAccessibleInterface*> readingOrder;
    for (QAccessibleInterface* control : controls) {
        if (control->object() == keyCaption) {
            readingOrder.push_back(key_);
        }
        if (control->object() == weightSentence) {
            readingOrder.push_back(figure_);
        }
        readingOrder.push_back(control);
    }
    if (WindowPart* notification = announcer_->Notification()) {
        readingOrder.push_back(notification);
    }
    return readingOrder;
}

void QuizWindow::FigureDescribed() {
    if (figure_ == nullptr) {
        return;
    }
    figure_->SetName(ToQString(FigureWords()));
    QAccessibleEvent event(figure_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void QuizWindow::Announce(std::string_view text) {
    announcer_->Say(ToQString(text));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

Announcer::Announcer(QWidget* window)
    : notification_(new WindowPart(window, QAccessible::Notification, {0, 0, 0, 0})),
      text_(new WindowPart(window, QAccessible::StaticText, {0, 0, 0, 0})) {
    notification_->Adopt(text_);
    clearing_.setSingleShot(true);
    QObject::connect(&clearing_, &QTimer::timeout, [this] { SetText({}); });
}

void Announcer::Say(const QString& words) {
    SetText(words);
    QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    clearing_.start(KeptFor);
}

// A screen reader that keeps names learns the new one from the event.
void Announcer::SetText(const QString& words) {
    text_->SetName(words);
    QAccessibleEvent named(text_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

std::vector<WindowPart*> Announcer::Parts() const {
    return {notification_, text_};
}

WindowPart* Announcer::Notification() const {
    return notification_;
}

#else

Announcer::Announcer(QWidget* window) : window_(window) {}

void Announcer::Say(const QString& words) {
    QAccessibleAnnouncementEvent event(window_, words);
    QAccessible::updateAccessibility(&event);
}

std::vector<WindowPart*> Announcer::Parts() const {
    return {};
}

WindowPart* Announcer::Notification() const {
    return nullptr;
}

#endif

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
