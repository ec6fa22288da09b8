/*
 * Runs compute shaders on the real device and checks the data read back and the error texts. A
 * program is built from source, given its uniform and buffers by the names used in the shader,
 * then dispatched; failures are read from the result and error text of Dispatch. A machine without
 * compute support fails these tests instead of skipping them.
 */
#include "engine/gpu/ComputeShader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gpu/ComputeBuffer.h"
#include "engine/gpu/ComputeDevice.h"

namespace {

const char* kDoubler = R"(#version 430
layout(local_size_x = 8) in;
layout(std430) buffer Values { float values[]; };
uniform int Factor;
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i < uint(values.length())) values[i] *= float(Factor);
}
)";

class Compute : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::ComputeDevice::supportsComputeShaders(&why)) FAIL() << "no compute here: " << why;
  }
};

TEST_F(Compute, BuffersGoUpRunAndComeBack) {
  engine::ComputeShader program(kDoubler);
  std::vector<float> data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i);
  engine::ComputeBuffer buffer(100, 4);
  buffer.SetData(data);
  program.SetInt("Factor", 3);
  program.SetBuffer(0, "Values", buffer);
  std::string error;
  // 13 groups of 8 make 104 invocations, enough for 100 values where 12 groups would stop at 96.
  // The shader's length check drops the 4 extra ones.
  ASSERT_TRUE(program.Dispatch(0, 13, 1, 1, &error)) << error;
  std::vector<float> back(100);
  ASSERT_TRUE(buffer.GetData(back));
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], 3.0f * static_cast<float>(i)) << i;
  EXPECT_NE(engine::ComputeDevice::graphicsDeviceName(), "Unknown graphics device");
}

TEST_F(Compute, FailuresSayWhy) {
  struct Case {
    const char* source;
    const char* buffer;
    bool release;
    const char* message;
  } cases[] = {
      {"#version 430\nvoid main() { oops }\n", "Values", false, "does not compile"},
      {kDoubler, "Other", false, "has no buffer \"Other\""},
      {kDoubler, "Values", true, "buffer \"Values\" has no GPU storage"},
  };
  for (const Case& c : cases) {
    engine::ComputeShader program(c.source);
    engine::ComputeBuffer buffer(4, 4);
    program.SetBuffer(0, c.buffer, buffer);
    // Released after binding, so the name still matches but there is no storage left at dispatch.
    if (c.release) buffer.Release();
    std::string error;
    EXPECT_FALSE(program.Dispatch(0, 1, 1, 1, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  engine::ComputeShader program(kDoubler);
  std::string error;
  // The shader has one kernel, number 0, so 1 is the first index out of range.
  EXPECT_FALSE(program.Dispatch(1, 1, 1, 1, &error));
  EXPECT_NE(error.find("no kernel 1"), std::string::npos) << error;
}

}  // namespace
