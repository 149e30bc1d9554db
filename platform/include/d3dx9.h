// The subset of the Direct3D 9 utility library (D3DX) that the viewer and
// small Direct3D 9 programs use, declared for the Linux platform layer from
// its public documentation. The math is in <d3dx9math.h>.
#ifndef PELTO_PLATFORM_D3DX9_H_
#define PELTO_PLATFORM_D3DX9_H_

#include <d3d9.h>
#include <d3dx9math.h>

// The utility library's own result: the image data could not be understood.
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

// Loads a BMP or PNG file (recognised from its content) into a new managed
// texture with power-of-two sides and a full mip chain. *ppTexture is written
// only on success.
HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                          LPDIRECT3DTEXTURE9* ppTexture);

// Loads from an image held in memory; the same rules as loading from a file.
HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                 UINT SrcDataSize, LPDIRECT3DTEXTURE9* ppTexture);

// The generic name, as a program built without UNICODE sees it.
#define D3DXCreateTextureFromFile D3DXCreateTextureFromFileA

#endif  // PELTO_PLATFORM_D3DX9_H_
