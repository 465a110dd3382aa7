// Interfaces through which actions drive node kinds they do not know about.
#pragma once
#include <string>

namespace host {

// A node with a 0..100 percentage (radial progress timer, loading bar): driven by ProgressFromTo.
struct PercentTarget {
    virtual ~PercentTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

// A node that shows one sprite frame by name: driven by Animate.
struct FrameTarget {
    virtual ~FrameTarget() = default;
    virtual void setDisplayFrameName(const std::string& frameName) = 0;
    // The frame shown now, for animations that restore it at their end; empty when not known.
    virtual std::string getDisplayFrameName() const { return {}; }
};

} // namespace host
