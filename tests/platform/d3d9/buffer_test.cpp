// Vertex and index buffers: what draws from them show, locking, when their
// bytes go up to GL, and the calls they refuse. Vertices carry a diffuse
// colour and lighting is off, so each pixel shows the colour of the quad
// that covers it, or the black clear where none does.
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3d9/device_factory.h"
#include "d3d9/index_buffer.h"
#include "d3d9/vertex_buffer.h"
#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

struct ColourVertex {
  float x, y, z;
  DWORD colour;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr UINT kStride = sizeof(ColourVertex);

// The four corners of a quad, for indices 0 1 2, 2 1 3 (clockwise on screen).
std::vector<ColourVertex> Corners(float x1, float y1, float x2, float y2, DWORD colour) {
  return {{x1, y1, 10, colour}, {x2, y1, 10, colour}, {x1, y2, 10, colour}, {x2, y2, 10, colour}};
}

// The same quad as a list of two triangles.
std::vector<ColourVertex> Triangles(float x1, float y1, float x2, float y2, DWORD colour) {
  const std::vector<ColourVertex> c = Corners(x1, y1, x2, y2, colour);
  return {c[0], c[1], c[2], c[2], c[1], c[3]};
}

template <typename T>
std::vector<T> Joined(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

d3d9::BufferStorage& StorageOf(IDirect3DVertexBuffer9* buffer) {
  return dynamic_cast<d3d9::VertexBuffer*>(buffer)->storage();
}

class BufferTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    UsePixelSpace();
    UseUnlit();
  }

  void TearDown() override {
    if (device_ != nullptr) {
      device_->SetStreamSource(0, nullptr, 0, 0);
      device_->SetIndices(nullptr);
    }
    for (IUnknown* object : made_) object->Release();
    DeviceTest::TearDown();
  }

 public:
  IDirect3DVertexBuffer9* MakeVertices(const std::vector<ColourVertex>& vertices, DWORD usage = 0,
                                       D3DPOOL pool = D3DPOOL_MANAGED) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    const UINT bytes = static_cast<UINT>(vertices.size() * kStride);
    EXPECT_EQ(device_->CreateVertexBuffer(bytes, usage, kColourFvf, pool, &buffer, nullptr),
              D3D_OK);
    if (buffer == nullptr) return nullptr;
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    if (data != nullptr) std::memcpy(data, vertices.data(), bytes);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    made_.push_back(buffer);
    return buffer;
  }

  template <typename Index>
  IDirect3DIndexBuffer9* MakeIndices(const std::vector<Index>& indices) {
    IDirect3DIndexBuffer9* buffer = nullptr;
    const UINT bytes = static_cast<UINT>(indices.size() * sizeof(Index));
    const D3DFORMAT format = sizeof(Index) == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    EXPECT_EQ(device_->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, format, D3DPOOL_DEFAULT,
                                         &buffer, nullptr),
              D3D_OK);
    if (buffer == nullptr) return nullptr;
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    if (data != nullptr) std::memcpy(data, indices.data(), bytes);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    made_.push_back(buffer);
    return buffer;
  }

  // Clears to black, then runs `draws` in a scene of its own.
  template <typename Draws>
  void Frame(Draws draws) {
    ClearTo(0xFF000000);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(kColourFvf);
    draws();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  // The colours at the middle of the left and right halves.
  std::vector<Rgb> Halves() { return {At(4, 8), At(12, 8)}; }

  std::vector<IUnknown*> made_;
};

const Rgb kBlack{0, 0, 0};
const Rgb kRedRgb{255, 0, 0};
const Rgb kGreenRgb{0, 255, 0};
const Rgb kBlueRgb{0, 0, 255};

// The stream's byte offset and DrawPrimitive's start vertex both move
// where reading begins: the buffer holds a red quad on the left, then a
// green one on the right.
TEST_F(BufferTest, DrawPrimitiveReadsFromTheStreamOffsetAndTheStartVertex) {
  IDirect3DVertexBuffer9* vb =
      MakeVertices(Joined(Triangles(0, 0, 8, 16, kRed), Triangles(8, 0, 16, 16, kGreen)));
  struct Case {
    UINT offset, start;
    std::vector<Rgb> halves;
  };
  const Case cases[] = {
      {0, 0, {kRedRgb, kBlack}},
      {6 * kStride, 0, {kBlack, kGreenRgb}},
      {0, 6, {kBlack, kGreenRgb}},
      {3 * kStride, 3, {kBlack, kGreenRgb}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " start " << c.start);
    ASSERT_EQ(device_->SetStreamSource(0, vb, c.offset, kStride), D3D_OK);
    Frame([&] { EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, c.start, 2), D3D_OK); });
    EXPECT_EQ(Halves(), c.halves);
  }
  // A stride wider than the vertex steps over the vertices between: here
  // every other one of a strip whose odd vertices lie off the screen.
  std::vector<ColourVertex> strip;
  for (const ColourVertex& v : Corners(0, 0, 16, 16, kBlue)) {
    strip.push_back(v);
    strip.push_back({-50, -50, 10, kRed});
  }
  IDirect3DVertexBuffer9* wide = MakeVertices(strip);
  ASSERT_EQ(device_->SetStreamSource(0, wide, 0, 2 * kStride), D3D_OK);
  Frame([&] { EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK); });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlueRgb, kBlueRgb}));
}

// The vertex buffer holds a red quad (vertices 0-3) and a green one (4-7);
// each index buffer holds three unused indices, then 0 1 2 2 1 3. Vertex k
// of the draw is BaseVertexIndex + index; StartIndex skips the unused three.
template <typename Index>
void DrawsTheQuadTheIndicesAndBaseVertexName(BufferTest* test, IDirect3DDevice9* device) {
  IDirect3DVertexBuffer9* vb =
      test->MakeVertices(Joined(Corners(0, 0, 8, 16, kRed), Corners(8, 0, 16, 16, kGreen)));
  IDirect3DIndexBuffer9* ib = test->MakeIndices<Index>({7, 7, 7, 0, 1, 2, 2, 1, 3});
  ASSERT_EQ(device->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  ASSERT_EQ(device->SetIndices(ib), D3D_OK);
  test->Frame(
      [&] { EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3D_OK); });
  EXPECT_EQ(test->Halves(), (std::vector<Rgb>{kRedRgb, kBlack}));
  test->Frame(
      [&] { EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 3, 2), D3D_OK); });
  EXPECT_EQ(test->Halves(), (std::vector<Rgb>{kBlack, kGreenRgb}));
  // A negative base vertex is fine while base + index stays in the buffer:
  // indices 7 7 7 less 4 name vertex 3 three times (no area).
  test->Frame(
      [&] { EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -4, 7, 1, 0, 1), D3D_OK); });
  EXPECT_EQ(test->Halves(), (std::vector<Rgb>{kBlack, kBlack}));
}

TEST_F(BufferTest, DrawIndexedPrimitiveWith16BitIndices) {
  DrawsTheQuadTheIndicesAndBaseVertexName<std::uint16_t>(this, device_);
}

TEST_F(BufferTest, DrawIndexedPrimitiveWith32BitIndices) {
  DrawsTheQuadTheIndicesAndBaseVertexName<std::uint32_t>(this, device_);
}

// Indices count from the caller's vertex 0; only vertices MinVertexIndex
// onwards are read. Afterwards stream 0 and the indices are unset.
TEST_F(BufferTest, DrawIndexedPrimitiveUPReadsTheNamedVerticesAndUnsetsTheBuffers) {
  const std::vector<ColourVertex> vertices =
      Joined(Corners(0, 0, 8, 16, kRed), Corners(8, 0, 16, 16, kGreen));
  IDirect3DVertexBuffer9* vb = MakeVertices(vertices);
  IDirect3DIndexBuffer9* ib = MakeIndices<std::uint16_t>({0, 1, 2});
  ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
  const std::uint16_t short_indices[] = {4, 5, 6, 6, 5, 7};
  const std::uint32_t long_indices[] = {0, 1, 2, 2, 1, 3};
  Frame([&] {
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 4, 2, short_indices,
                                              D3DFMT_INDEX16, vertices.data(), kStride),
              D3D_OK);
  });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlack, kGreenRgb}));
  IDirect3DVertexBuffer9* stream = vb;
  UINT offset = 1;
  UINT stride = 1;
  ASSERT_EQ(device_->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
  EXPECT_EQ(stream, nullptr);
  IDirect3DIndexBuffer9* indices = ib;
  ASSERT_EQ(device_->GetIndices(&indices), D3D_OK);
  EXPECT_EQ(indices, nullptr);

  Frame([&] {
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, long_indices,
                                              D3DFMT_INDEX32, vertices.data(), kStride),
              D3D_OK);
    // An index outside MinVertexIndex..+NumVertices names memory the caller
    // did not offer.
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 4, 2, long_indices,
                                              D3DFMT_INDEX32, vertices.data(), kStride),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, long_indices,
                                              D3DFMT_A8R8G8B8, vertices.data(), kStride),
              D3DERR_INVALIDCALL);
  });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kRedRgb, kBlack}));
}

TEST_F(BufferTest, LockedRangesReachTheNextDrawAndReadOnlyLocksSeeTheBytes) {
  IDirect3DVertexBuffer9* vb = MakeVertices(Triangles(0, 0, 16, 16, kRed));
  ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  Frame([&] { device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kRedRgb, kRedRgb}));

  // The first triangle (top left, over the left half's middle) turns green
  // through a lock of its three vertices; locks nest, each with its unlock.
  void* data = nullptr;
  ASSERT_EQ(vb->Lock(0, 3 * kStride, &data, 0), D3D_OK);
  void* again = nullptr;
  ASSERT_EQ(vb->Lock(kStride, kStride, &again, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(again, static_cast<std::uint8_t*>(data) + kStride);
  for (int i = 0; i < 3; ++i) static_cast<ColourVertex*>(data)[i].colour = kGreen;
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  Frame([&] {  // still locked once: refused
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
  });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlack, kBlack}));
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
  Frame([&] { device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
  EXPECT_EQ(At(2, 2), kGreenRgb);
  EXPECT_EQ(At(14, 14), kRedRgb);

  // A read-only lock of the last vertex, from its offset to the end.
  ASSERT_EQ(vb->Lock(5 * kStride, 0, &data, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<ColourVertex*>(data)->colour, kRed);
  EXPECT_EQ(static_cast<ColourVertex*>(data)->x, 16.0f);
  ASSERT_EQ(vb->Unlock(), D3D_OK);

  // Ranges past the end are refused.
  for (const auto& [offset, size] : {std::pair{0u, 6 * kStride + 1}, std::pair{6 * kStride + 1, 0u},
                                     std::pair{kStride, 0xFFFFFFFFu}}) {
    data = this;
    EXPECT_EQ(vb->Lock(offset, size, &data, 0), D3DERR_INVALIDCALL) << offset << " " << size;
    EXPECT_EQ(data, nullptr);
  }
  EXPECT_EQ(vb->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
}

// A static buffer goes up to GL once however often it is drawn, and again
// only after a lock that may write; a read-only lock changes nothing. A
// repeated draw in unchanged state makes one GL call, the draw itself.
TEST_F(BufferTest, StaticBufferIsUploadedOnceOverManyDraws) {
  IDirect3DVertexBuffer9* vb = MakeVertices(Triangles(0, 0, 16, 16, kRed));
  IDirect3DIndexBuffer9* ib = MakeIndices<std::uint16_t>({0, 1, 2, 3, 4, 5});
  d3d9::BufferStorage& vertices = StorageOf(vb);
  d3d9::BufferStorage& indices = dynamic_cast<d3d9::IndexBuffer*>(ib)->storage();
  ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
  std::uint64_t last_draw_calls = 0;
  Frame([&] {
    for (int i = 0; i < 100; ++i) {
      const std::uint64_t before = platform::GlCallCount();
      ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3D_OK);
      ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
      last_draw_calls = platform::GlCallCount() - before;
    }
  });
  EXPECT_EQ(vertices.uploads(), 1u);
  EXPECT_EQ(indices.uploads(), 1u);
  EXPECT_EQ(vertices.orphans(), 0u);
  EXPECT_EQ(last_draw_calls, 2u);  // glDrawElementsBaseVertex and glDrawArrays
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kRedRgb, kRedRgb}));

  void* data = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  Frame([&] { device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
  EXPECT_EQ(vertices.uploads(), 1u);
  // DISCARD means nothing to a static buffer: the range goes up in place.
  ASSERT_EQ(vb->Lock(kStride, kStride, &data, D3DLOCK_DISCARD), D3D_OK);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  Frame([&] { device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
  EXPECT_EQ(vertices.uploads(), 2u);
  EXPECT_EQ(vertices.orphans(), 0u);
}

// A dynamic buffer refilled with DISCARD gets new GL storage each time, so
// the draws before it keep theirs and the CPU does not wait; NOOVERWRITE
// adds to the storage in use. Each frame shows what was written last.
TEST_F(BufferTest, DynamicBufferDiscardOrphansAndNoOverwriteAppends) {
  IDirect3DVertexBuffer9* vb = MakeVertices(std::vector<ColourVertex>(12),
                                            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  d3d9::BufferStorage& storage = StorageOf(vb);
  ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  const DWORD colours[] = {kRed, kGreen, kBlue};
  const Rgb rgbs[] = {kRedRgb, kGreenRgb, kBlueRgb};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<ColourVertex> left = Triangles(0, 0, 8, 16, colours[i]);
    const std::vector<ColourVertex> right = Triangles(8, 0, 16, 16, colours[(i + 1) % 3]);
    Frame([&] {
      void* data = nullptr;
      ASSERT_EQ(vb->Lock(0, 6 * kStride, &data, D3DLOCK_DISCARD), D3D_OK);
      std::memcpy(data, left.data(), 6 * kStride);
      ASSERT_EQ(vb->Unlock(), D3D_OK);
      ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
      ASSERT_EQ(vb->Lock(6 * kStride, 6 * kStride, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
      std::memcpy(data, right.data(), 6 * kStride);
      ASSERT_EQ(vb->Unlock(), D3D_OK);
      ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3D_OK);
    });
    EXPECT_EQ(Halves(), (std::vector<Rgb>{rgbs[i], rgbs[(i + 1) % 3]}));
    // The first upload makes the storage; every later DISCARD orphans it.
    EXPECT_EQ(storage.orphans(), static_cast<std::uint64_t>(i));
  }
  // One upload per unlock that came before a draw: two a frame.
  EXPECT_EQ(storage.uploads(), 6u);
}

TEST_F(BufferTest, CreationRefusesWhatCannotBeMade) {
  struct Case {
    UINT length;
    DWORD usage;
    DWORD fvf;
    D3DPOOL pool;
  };
  const Case bad[] = {
      {0, 0, 0, D3DPOOL_MANAGED},
      {kStride - 1, 0, kColourFvf, D3DPOOL_MANAGED},  // not one vertex of its format
      {64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED},
      {64, 0, 0, D3DPOOL_SCRATCH},
      {64, D3DUSAGE_RENDERTARGET, 0, D3DPOOL_DEFAULT},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(testing::Message() << c.length << " usage " << c.usage << " pool " << c.pool);
    IDirect3DVertexBuffer9* vb = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    EXPECT_EQ(device_->CreateVertexBuffer(c.length, c.usage, c.fvf, c.pool, &vb, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(vb, nullptr);
    IDirect3DIndexBuffer9* ib = reinterpret_cast<IDirect3DIndexBuffer9*>(1);
    if (c.fvf == 0) {
      EXPECT_EQ(device_->CreateIndexBuffer(c.length, c.usage, D3DFMT_INDEX16, c.pool, &ib, nullptr),
                D3DERR_INVALIDCALL);
      EXPECT_EQ(ib, nullptr);
    }
  }
  IDirect3DIndexBuffer9* ib = nullptr;
  EXPECT_EQ(device_->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer9* vb = nullptr;
  EXPECT_EQ(device_->CreateVertexBuffer(0x7FFFFFFF, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(vb, nullptr);

  ASSERT_EQ(device_->CreateVertexBuffer(100, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kColourFvf,
                                        D3DPOOL_DEFAULT, &vb, nullptr),
            D3D_OK);
  D3DVERTEXBUFFER_DESC desc{};
  ASSERT_EQ(vb->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Size, 100u);
  EXPECT_EQ(desc.FVF, kColourFvf);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
  EXPECT_EQ(vb->Release(), 0u);
}

// Draws that would read past a buffer, or have none to read, are refused
// and draw nothing.
TEST_F(BufferTest, DrawsPastTheBuffersOrWithoutThemAreRefused) {
  IDirect3DVertexBuffer9* vb = MakeVertices(Corners(0, 0, 16, 16, kRed));  // 4 vertices
  IDirect3DIndexBuffer9* ib = MakeIndices<std::uint16_t>({0, 1, 2, 2, 1, 3, 0, 1, 4});
  Frame([&] {
    // No stream, then no indices.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
    // Vertices past the end: by the start vertex, the count or the offset.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0xFFFFFFFFu, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    // Indices past the end, an index naming vertex 4, base vertices that
    // move the named vertices out of the buffer either way.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 6, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0xFFFFFFFFu, 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 5, 6, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetStreamSource(0, vb, kStride, kStride), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    // A stride narrower than the format's vertex.
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride - 4), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlack, kBlack}));
  EXPECT_EQ(device_->SetStreamSource(16, vb, 0, kStride), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);  // no scene
  EXPECT_EQ(device_->GetStreamSource(0, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->GetIndices(nullptr), D3DERR_INVALIDCALL);
  // The same draw within the buffers, to show the refusals were the ranges.
  Frame([&] { EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK); });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kRedRgb, kRedRgb}));

  // Indices checked once are checked again after a lock rewrites them.
  Frame(
      [&] { EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK); });
  void* data = nullptr;
  ASSERT_EQ(ib->Lock(2 * sizeof(std::uint16_t), sizeof(std::uint16_t), &data, 0), D3D_OK);
  *static_cast<std::uint16_t*>(data) = 9;
  ASSERT_EQ(ib->Unlock(), D3D_OK);
  Frame([&] {
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlack, kBlack}));
}

// Bound buffers live on after the caller's last Release, unseen in the
// counts, until the device lets go of them; Get* adds a reference.
TEST_F(BufferTest, BindingsHoldBuffersApartFromTheCallersReferences) {
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(6 * kStride, 0, kColourFvf, D3DPOOL_MANAGED, &vb, nullptr),
            D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  const std::vector<ColourVertex> quad = Triangles(0, 0, 16, 16, kBlue);
  std::memcpy(data, quad.data(), 6 * kStride);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  ASSERT_EQ(device_->SetStreamSource(0, vb, 0, kStride), D3D_OK);
  IDirect3DVertexBuffer9* got = nullptr;
  UINT offset = 0;
  UINT stride = 0;
  ASSERT_EQ(device_->GetStreamSource(0, &got, &offset, &stride), D3D_OK);
  EXPECT_EQ(got, vb);
  EXPECT_EQ(stride, kStride);
  EXPECT_EQ(got->Release(), 1u);
  EXPECT_EQ(vb->Release(), 0u);  // bound still: drawn from below
  Frame([&] { EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK); });
  EXPECT_EQ(Halves(), (std::vector<Rgb>{kBlueRgb, kBlueRgb}));
  // A plain DrawPrimitiveUP unsets stream 0, which ends the buffer.
  Frame([&] {
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), kStride), D3D_OK);
  });
  ASSERT_EQ(device_->GetStreamSource(0, &got, &offset, &stride), D3D_OK);
  EXPECT_EQ(got, nullptr);
}

// What a draw that cannot use a base vertex (WebGL 2) or a 16-bit 0xFFFF
// (a restart there) sends instead: the indices plus the base, 32 bits each.
TEST(WidenedIndicesTest, AddTheBaseToEachIndexAtEitherSize) {
  const std::uint16_t narrow[] = {0, 0xFFFF, 5};
  EXPECT_EQ(d3d9::WidenedIndices(narrow, 3, 2, 3), (std::vector<std::uint32_t>{3, 0x10002, 8}));
  const std::uint32_t wide[] = {7, 2, 0x10000};
  EXPECT_EQ(d3d9::WidenedIndices(wide, 3, 4, -2), (std::vector<std::uint32_t>{5, 0, 0xFFFE}));
  const d3d9::IndexRange range = d3d9::ScanIndices(narrow, 3, 2);
  EXPECT_EQ(range.min, 0u);
  EXPECT_EQ(range.max, 0xFFFFu);
}

TEST(DisplayModeTest, HeadlessAdapterReportsA32BitDesktop) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_GT(mode.Width, 0u);
  EXPECT_GT(mode.Height, 0u);
  EXPECT_GT(mode.RefreshRate, 0u);
  EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, nullptr), D3DERR_INVALIDCALL);
  d3d->Release();
}

}  // namespace
}  // namespace pelto::test
