#pragma once
// Turns the object tree into one frame's draw list and hit targets (DrawList.h).
//
// Order: first the world (sprites, world texts and world canvases) sorted by sortingLayer, sortingOrder
// and tree order; then screen canvases by sortingOrder (ties: tree order). Inside a canvas, widgets draw
// in tree order: a parent before its children, siblings in order, so a later sibling covers an earlier
// one. Inactive objects and disabled components draw nothing and cannot be hit.
#include "platform/ui/DrawList.h"

namespace qv {

RenderFrame CollectFrame();

}  // namespace qv
