#pragma once
// The holders of the built-in lists the content ships: the template
// categories, the themes and the transitions.

#include "module/catalogue/CategoryManagement.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
