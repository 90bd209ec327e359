#include "conciliacao.h"

#include <gtest/gtest.h>
