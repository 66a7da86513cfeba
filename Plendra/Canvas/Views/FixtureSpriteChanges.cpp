#include "Canvas/Views/FixtureSpriteChanges.h"

#include <algorithm>

namespace Plendra {

namespace {

// Differences are gathered in steps of this many pixels along a line: fewer, wider rectangles
// cost less to lay again than the pixels they add.
constexpr int kStep = 4;
// The pixels of a line the stack makes at once however few of them are asked for.
constexpr int kStack = 8;
// Past this many pixels compared, both pictures are laid again whole.
constexpr int64_t kMostCompared = 512 * 512;
constexpr size_t kMostKept = 512;

// A picture's pixels, transparent all round it.
struct Pixels {
    explicit Pixels(const QImage& image)
        : bits(image.constBits()),
          stride(image.bytesPerLine()),
          width(image.width()),
          height(image.height()) {}
    uint32_t at(int x, int y) const {
        if (unsigned(x) >= unsigned(width) || unsigned(y) >= unsigned(height)) return 0;
        return reinterpret_cast<const uint32_t*>(bits + y * stride)[x];
    }
    const uchar* bits;
    qsizetype stride;
    int width, height;
};

}  // namespace

size_t FixtureSpriteChanges::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.before) * 0x9e3779b97f4a7c15ull;
    h ^= uint64_t(k.after) + 0x7f4a7c159e3779b9ull + (h << 6) + (h >> 2);
    h ^= uint64_t(uint32_t(k.offset.x())) << 32 | uint32_t(k.offset.y());
    return size_t(h * 0xff51afd7ed558ccdull);
}

void FixtureSpriteChanges::between(const QImage& before, QPoint beforeAt, const QImage& after,
                                   QPoint afterAt, std::vector<QRect>& out) {
    const Key key{before.cacheKey(), after.cacheKey(), afterAt - beforeAt};
    auto it = m_kept.find(key);
    if (it == m_kept.end()) {
        if (m_kept.size() >= kMostKept) m_kept.clear();
        it = m_kept.emplace(key, find(before, after, key.offset)).first;
    }
    for (const QRect& r : it->second) out.push_back(r.translated(beforeAt));
}

QRect FixtureSpriteChanges::shown(const QImage& sprite) {
    const auto [it, added] = m_shown.try_emplace(sprite.cacheKey());
    if (!added) return it->second;
    if (m_shown.size() > kMostKept * 8) {
        m_shown.clear();
        return shown(sprite);
    }
    QRect& found = it->second;
    if (sprite.depth() != 32) return found = sprite.rect();
    const Pixels pixels(sprite);
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right >= 0) found = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

std::vector<QRect> FixtureSpriteChanges::find(const QImage& before, const QImage& after,
                                              QPoint offset) {
    const QRect area = QRect(QPoint(0, 0), before.size()) | QRect(offset, after.size());
    if (int64_t(area.width()) * area.height() > kMostCompared || before.depth() != 32 ||
        after.depth() != 32)
        return {area};
    const Pixels was(before), is(after);
    std::vector<QRect> found;
    // The rectangles that reach the line above, by their left edge: a line's run of the same
    // extent lengthens one instead of starting another.
    std::vector<size_t> open, stillOpen;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        stillOpen.clear();
        size_t next = 0;  // in `open`, which is ordered along the line
        bool inRun = false;
        int runStart = 0, runEnd = 0;
        auto endRun = [&] {
            if (!inRun) return;
            const int left = runStart, width = std::min(runEnd, area.right() + 1) - runStart;
            while (next < open.size() && found[open[next]].left() < left) ++next;
            if (next < open.size() && found[open[next]].left() == left &&
                found[open[next]].width() == width) {
                found[open[next]].setBottom(y);
                stillOpen.push_back(open[next++]);
            } else {
                stillOpen.push_back(found.size());
                found.emplace_back(left, y, width, 1);
            }
            inRun = false;
        };
        for (int x = area.left(); x <= area.right(); x += kStep) {
            bool differs = false;
            for (int k = x; k < x + kStep && k <= area.right() && !differs; ++k)
                differs = was.at(k, y) != is.at(k - offset.x(), y - offset.y());
            if (!differs) {
                // One step alike between two that differ is taken in.
                if (inRun && x - runEnd >= kStep) endRun();
                continue;
            }
            if (!inRun) runStart = x;
            inRun = true;
            runEnd = x + kStep;
        }
        endRun();
        open.swap(stillOpen);
    }
    return stacked(std::move(found));
}

std::vector<QRect> FixtureSpriteChanges::stacked(std::vector<QRect> found) {
    // Ordered by their first line, as they were found. A rectangle goes into the one ending on
    // the line above it when the two together take as many steps of the stack a line as each
    // alone: a shape's curved edge, a few pixels to the side each line, is then one place
    // instead of one a line or two.
    const auto steps = [](int left, int right) { return (right - left + kStack) / kStack; };
    std::vector<QRect> out;
    std::vector<size_t> open;  // in `out`, those that may still grow
    for (const QRect& r : found) {
        const int n = steps(r.left(), r.right());
        bool joined = false;
        for (size_t k : open) {
            QRect& into = out[k];
            if (into.bottom() + 1 != r.top() || steps(into.left(), into.right()) != n) continue;
            const int left = std::min(into.left(), r.left()),
                      right = std::max(into.right(), r.right());
            if (steps(left, right) != n) continue;
            into = QRect(QPoint(left, into.top()), QPoint(right, r.bottom()));
            joined = true;
            break;
        }
        if (joined) continue;
        // Those ending above the line before this one can grow no more.
        std::erase_if(open, [&](size_t k) { return out[k].bottom() + 1 < r.top(); });
        open.push_back(out.size());
        out.push_back(r);
    }
    return joined(std::move(out));
}

std::vector<QRect> FixtureSpriteChanges::joined(std::vector<QRect> rects) {
    // Two rectangles become the one covering both where it meets no other and takes at most a
    // few more steps of the stack over its lines than the two did, which a place of its own
    // costs: the strokes of a label's letters, apart along the same lines or a few lines
    // apart, are then one place. Laying again pixels that are alike gives the pixels the
    // image holds. Found once for a pair of sprites, so a drag pays it once.
    const auto stepLines = [](const QRect& r) {
        return int64_t((r.width() + kStack - 1) / kStack) * r.height();
    };
    constexpr int64_t kPlace = 4;  // what a place of its own costs, in steps of a line
    constexpr size_t kMostJoined = 64;
    if (rects.size() > kMostJoined) return rects;
    for (bool again = true; again;) {
        again = false;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const QRect both = rects[a] | rects[b];
                if (stepLines(both) > stepLines(rects[a]) + stepLines(rects[b]) + kPlace) continue;
                // Meeting another would lay its pixels twice.
                bool meetsOther = false;
                for (size_t k = 0; k < rects.size() && !meetsOther; ++k)
                    meetsOther = k != a && k != b && both.intersects(rects[k]);
                if (meetsOther) continue;
                rects[a] = both;
                rects.erase(rects.begin() + ptrdiff_t(b));
                again = true;
                --b;
            }
    }
    return rects;
}

}  // namespace Plendra
