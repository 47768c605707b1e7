// Placeholder so that the screen can be built before the drawing layer lands.
#include "core/Dc.h"

struct CGdiObject::Impl {};
struct CDC::Impl {};

CGdiObject::CGdiObject() = default;
CGdiObject::~CGdiObject() = default;
CDC::CDC() = default;
CDC::~CDC() = default;
