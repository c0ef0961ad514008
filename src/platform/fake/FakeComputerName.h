#pragma once

#include "platform/ComputerName.h"

namespace vesk {

class FakeComputerName final : public ComputerName {
public:
    QString name;
    QString prettyName() const override { return name; }
};

} // namespace vesk
