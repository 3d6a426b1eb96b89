#pragma once

#include <QRect>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <vector>

class QWidget;

namespace nirb::forms {

class Control;
class PictureBox;

// Gives widgets only to the members of a picture box that can be seen: a unit of tens of thousands of rows
// then costs the widgets of a few screens of rows, whatever its length. The members keep their whole state
// themselves (see Control); this keeps, for each, what deciding whether it is in view needs, gives and takes
// widgets as the view changes, and keeps the widgets taken for the next members to come into view.
//
// Giving a widget back never allocates: it happens on clean-up paths (a member's destructor), where a
// failed allocation would end the program. The room a widget needs in the pool is made when it is given.
class OnDemandWidgets {
public:
    explicit OnDemandWidgets(PictureBox& box) : m_box(box) { m_changedSlots.reserve(kMaxChangedSlots); }
    // Members that outlive the box keep their state without widgets and stop asking for any.
    ~OnDemandWidgets();
    Q_DISABLE_COPY_MOVE(OnDemandWidgets)

    bool isEmpty() const { return m_entries.empty(); }
    // A member made in the box; it gets its widget when it comes into view.
    void adopt(Control* child);
    // A member that goes.
    void forget(Control* child) noexcept;
    // The member's geometry or visibility changed: its entry follows, and a look is scheduled.
    void childChanged(const Control& child);
    // The member's entry follows what the member now is (its widget given or taken).
    void sync(const Control& child) noexcept;

    // A widget that a member of child's kind had before, or nullptr when one must be made. Either way there
    // is room in the pool to give it back.
    QWidget* takeWidget(const Control& child);
    // A member's widget, taken from it (hidden already): kept for the next member, or deleted when the pool
    // is full or the box has no widget to keep it in.
    void giveBack(const Control& child, QWidget* widget) noexcept;

    // A look at what is in view, once the event at hand is over (the view itself moved).
    void scheduleUpdate();
    // The look scheduled, when it is still to be taken: the box's widget calls this.
    void lookIfPending();
    // Gives widgets to the members that can now be seen and takes them from those that cannot.
    void update();
    int widgetCount() const;

private:
    // What the look for members in view needs of each, kept here side by side rather than read from the
    // members themselves: a unit of tens of thousands of rows is looked through whenever the view changes,
    // and this way that walks a small array in order instead of every member's memory.
    struct Entry {
        Control* child;
        float left;
        float top;
        float width;
        float height;
        bool visible;
        bool hasWidget;
    };
    static Entry entryFor(const Control& child);
    // Widgets of one kind of control; its capacity is reserved whole when the first is taken.
    struct Pool {
        std::type_index kind;
        std::vector<QWidget*> widgets;
    };
    Pool* poolFor(const Control& child) noexcept;
    // The part of the box that members get widgets in: what its parent shows, and as much again above and
    // below.
    QRect lookedAtArea(const QWidget& box) const;
    // Gives the member at slot its widget or takes it, as it is in view or not; true when it was given one.
    bool lookAt(std::size_t slot, const QRect& area, const QWidget* focus);
    void schedulePendingLook();
    // The look scheduled: at the members that changed when only they did, else at every one.
    void lookAtPending();
    // Forgets what the look just taken noted about its own members.
    void lookTaken();
    void restack();
    QWidget* boxWidget() const;

    PictureBox& m_box;
    bool m_updatePending = false;
    // The members that changed since the last look, when the view did not: a mark set or a row added in a
    // unit of tens of thousands of rows looks at those alone. Too many, or slots moved by a member going,
    // and every member is looked at.
    static constexpr std::size_t kMaxChangedSlots = 64;
    std::vector<std::uint32_t> m_changedSlots;
    bool m_lookAtAll = false;
    std::vector<Entry> m_entries;
    std::vector<Pool> m_pools;
};

} // namespace nirb::forms
