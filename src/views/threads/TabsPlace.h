#pragma once

namespace vesk {

// Where a thread's unfolded tab list sits: under a row, indented by `inset`, or under
// a large heading, indented by 36.
struct TabsPlace {
    enum class Kind { row, hero };
    Kind kind = Kind::row;
    double inset = 0;

    static TabsPlace row(double inset) { return {Kind::row, inset}; }
    static TabsPlace hero() { return {Kind::hero, 36}; }
    bool isHero() const { return kind == Kind::hero; }
    double indent() const { return inset; }
};

} // namespace vesk
