#pragma once
// A company's members: the landmark object set of the company's own file,
// made when the company first needs it, for Company's set maker.

#include <memory>

#include "world/structures/Company.h"

std::unique_ptr<CompanyObjectSet> makeCompanySet(Company& company);
