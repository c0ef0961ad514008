#pragma once

#include "model/Json.h"

#include <QVariant>

namespace vesk {

// A record's JSON form as the value a published property hands to the views: objects
// become maps (keys are the field names), arrays lists, dates stay ISO-8601 texts,
// and null an invalid QVariant.
QVariant jsonVariant(const Json& json);
QVariant jsonVariant(const OrderedJson& json);

} // namespace vesk
