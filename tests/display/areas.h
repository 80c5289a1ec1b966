#pragma once
// The fixture of a program area (its database rows, its windows), set up for one case of a table
// that runs over windows of several areas, and torn down when the case ends.
#include <gtest/gtest.h>

#include <memory>

namespace tela {

template <class Fixture> class Area : public Fixture {
  public:
    Area() { Fixture::SetUp(); }
    ~Area() override { Fixture::TearDown(); }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

  private:
    void TestBody() override {}
};

// Whatever area a case opened, kept until the case ends.
using AreaAberta = std::unique_ptr<::testing::Test>;

} // namespace tela
