/*
 * Shows a number as a strip of digits that roll from an old value to a new one, one position at a
 * time from right to left. AddNewFight prepares both digit lists and calls nextPosition, which
 * picks a position that changes; oneStep then animates one digit and, from its action's callback,
 * goes on to the next digit or back to nextPosition. When no position is left, the end callback
 * gets the new total. All of this shares one global state, so there is one counter at a time, and
 * initWidget has to build it first.
 */
#include "app/ui/UIScrollFight.h"

#include "host/Action.h"
#include "host/Guard.h"

#include <algorithm>

namespace UIScrollFight {

namespace {

State g_state;

std::string frameOf(int digit) {
    return "img_power_" + std::to_string(digit);
}

// Clears the values of a roll but keeps the sprites, the strip and the end callback, so the same
// widget can roll again.
void resetValues() {
    State& s = g_state;
    s.add = 0;
    s.old = 0;
    s.oldDigits.clear();
    s.newDigits.clear();
    s.position = 0;
    s.step = 0;
    s.sequence.clear();
    s.running = false;
}

void nextPosition();

// Rolls one digit. The back sprite waits one roll height below with the next digit, and both move
// up together. Then the front takes over that digit and both drop back, which looks the same but
// is ready for the next step.
void oneStep() {
    State& s = g_state;
    const size_t p = static_cast<size_t>(s.position - 1);
    auto front = s.front[p], back = s.back[p];
    // If a sprite is gone the roll is given up, and the end callback is not called.
    if (host::Node::isNull(front) || host::Node::isNull(back)) {
        resetValues();
        return;
    }
    const int digit = s.sequence[s.step];
    back->setSpriteFrame(frameOf(digit));
    back->runAction(host::EaseSineOut::create(host::MoveBy::create(kStepTime, {0, kRollHeight})));
    front->runAction(
        host::Sequence::create({host::EaseSineOut::create(host::MoveBy::create(kStepTime, {0, kRollHeight})),
                                host::CallFunc::create([digit, p] {
                                    State& st = g_state;
                                    // clearData may have ended the roll in the meantime; its
                                    // sequence is then empty and must not be continued.
                                    if (!st.running)
                                        return;
                                    auto f = st.front[p], b = st.back[p];
                                    f->setSpriteFrame(frameOf(digit));
                                    f->setPositionY(f->getPositionY() - kRollHeight);
                                    b->setPositionY(b->getPositionY() - kRollHeight);
                                    if (++st.step < st.sequence.size())
                                        oneStep();
                                    else
                                        nextPosition();
                                })}));
}

// Rolls the next position to the left that has digits to pass; ends the roll when none is left.
void nextPosition() {
    State& s = g_state;
    // position counts from 1 and starts one past the last digit, so the first decrement lands on
    // the rightmost one. Positions whose digit doesn't change have an empty sequence and are
    // passed over.
    while (--s.position >= 1) {
        const size_t p = static_cast<size_t>(s.position - 1);
        s.sequence = ScrollAToB(s.oldDigits[p], s.newDigits[p]);
        s.step = 0;
        if (!s.sequence.empty()) {
            oneStep();
            return;
        }
    }
    // Cleared before the callback, so a new roll started from inside it isn't taken for an
    // interruption of this one.
    s.running = false;
    const int64_t total = s.old + s.add;
    if (s.onEnd) {
        // A copy, because the callback may rebuild the widget and with it replace the stored
        // function.
        auto cb = s.onEnd;
        host::guarded("power counter end", [&] { cb(total); });
    }
}

} // namespace

State& state() {
    return g_state;
}

std::vector<int> IntToStringTab(int64_t n) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value
    // doesn't fit. The sign is dropped: -305 gives 3, 0, 5.
    uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::vector<int> digits;
    // The body runs at least once, so 0 gives a single 0 and not an empty list.
    do {
        digits.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Lists the digits to pass after a, always counting upwards and through 9 to 0 when b is smaller:
// 3 to 6 gives 4, 5, 6, and 8 to 2 gives 9, 0, 1, 2. Equal digits give an empty list.
std::vector<int> ScrollAToB(int a, int b) {
    std::vector<int> out;
    if (a < b) {
        for (int d = a + 1; d <= b; ++d)
            out.push_back(d);
    } else if (a > b) {
        for (int d = a + 1; d <= 9; ++d)
            out.push_back(d);
        for (int d = 0; d <= b; ++d)
            out.push_back(d);
    }
    return out;
}

host::WidgetPtr initWidget(std::function<void(int64_t)> callback) {
    // Replaces the whole state, so an earlier widget is no longer driven.
    g_state = State{};
    g_state.onEnd = std::move(callback);
    auto widget = host::Widget::create();
    auto strip = host::Layout::create();
    strip->setName("hide_layer");
    strip->setContentSize({300, 30});
    strip->setAnchorPoint({0, 1});
    // Clipping hides the back sprites that wait below the strip.
    strip->setClippingEnabled(true);
    for (int i = 1; i <= kPositions; ++i) {
        auto front = host::Sprite::createWithSpriteFrameName(frameOf(0));
        auto back = host::Sprite::createWithSpriteFrameName(frameOf(9));
        for (auto* s : {front.get(), back.get()})
            s->setAnchorPoint({0, 0});
        front->setPosition(15.0f * static_cast<float>(i), 0);
        back->setPosition(15.0f * static_cast<float>(i), -kRollHeight);
        strip->addChild(front);
        strip->addChild(back);
        g_state.front[static_cast<size_t>(i - 1)] = front;
        g_state.back[static_cast<size_t>(i - 1)] = back;
    }
    g_state.strip = strip;
    widget->addChild(strip);
    return widget;
}

// Ends a roll at once. A stopped action leaves the sprites part of the way up, so their heights
// are restored before the next roll.
void clearData() {
    State& s = g_state;
    for (int i = 1; i <= kPositions; ++i) {
        auto& f = s.front[static_cast<size_t>(i - 1)];
        auto& b = s.back[static_cast<size_t>(i - 1)];
        if (f) {
            f->stopAllActions();
            f->setPosition(24.0f * static_cast<float>(i), 0);
        }
        if (b) {
            b->stopAllActions();
            b->setPosition(24.0f * static_cast<float>(i), -kRollHeight);
        }
    }
    resetValues();
}

// Rolls from `all` to `all` + `add`. For 95 and 10 the lists become 0 9 5 and 1 0 5: the 5 is
// skipped, 9 rolls to 0, then 0 rolls to 1.
void AddNewFight(const host::WidgetPtr& widget, int64_t add, int64_t all) {
    State& s = g_state;
    // A running roll is dropped without its end callback, even if the checks below then refuse the
    // new one.
    if (s.running)
        clearData();
    if (host::Node::isNull(widget) || !widget->findByName("hide_layer"))
        return;
    int64_t total;
    if (__builtin_add_overflow(all, add, &total))
        return; // no counter shows such a value
    s.add = add;
    s.old = all;
    s.oldDigits = IntToStringTab(all);
    s.newDigits = IntToStringTab(total);
    // Both lists aligned by place value; more than ten digits keep the ten lowest.
    const size_t len = std::max(s.oldDigits.size(), s.newDigits.size());
    s.oldDigits.insert(s.oldDigits.begin(), len - s.oldDigits.size(), 0);
    s.newDigits.insert(s.newDigits.begin(), len - s.newDigits.size(), 0);
    if (len > kPositions) {
        s.oldDigits.erase(s.oldDigits.begin(), s.oldDigits.end() - kPositions);
        s.newDigits.erase(s.newDigits.begin(), s.newDigits.end() - kPositions);
    }
    const size_t shown = s.oldDigits.size();
    for (size_t p = 0; p < kPositions; ++p) {
        if (!s.front[p])
            continue;
        // Positions beyond the number's length are hidden, so a shorter number leaves no old
        // digits standing.
        s.front[p]->setVisible(p < shown);
        if (p < shown)
            s.front[p]->setSpriteFrame(frameOf(s.oldDigits[p]));
    }
    s.running = true;
    s.position = static_cast<int>(shown) + 1;
    nextPosition();
}

} // namespace UIScrollFight
