#pragma once
#include "ui/application.h"
#include "ui/ecran.h"
#include "ui/modele.h"
