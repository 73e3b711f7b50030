// A drawing object whose 3D colour may come from the ceiling above it (the
// beams): a ceiling whose colours change rebuilds those that follow.
#pragma once

class ICeilingColorFollower
{
public:
    virtual ~ICeilingColorFollower() = default;
    virtual bool FollowsCeilingColor() const = 0;
};
