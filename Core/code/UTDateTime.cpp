#include "Core/code/UTDateTime.h"

UTDateTime::UTDateTime() : date(), time() {}
