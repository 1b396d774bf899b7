#pragma once
// Marks the visible part of a bar widget: a build bar shows and hides it while the component
// on the widget's root keeps following the build.
#include "platform/Component.h"

namespace game {

class ProgressBarHolder : public platform::Component {};

}  // namespace game
