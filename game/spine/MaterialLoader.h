#pragma once
// Material asset files (assets/materials/*.json), until the renderer reads its own:
//
//   {"name": "BallMat", "shader": "Lit", "renderQueue": 0,
//    "colors": {"_Color": [1, 1, 1, 1], "_EmissionColor": "#000000"},
//    "floats": {"_Glossiness": 0.5}}
//
// "shader" is "Lit" (default), "Unlit" or "Additive"; colours use the scene files' colour syntax.
// Every key may be left out; an unknown key fails the load with a message naming the file.
// Depends on: engine/render Material, engine/scene (AssetRegistry, JsonReader).

// Installs the loader of engine::Material with the asset registry. Harmless to call again.
void RegisterMaterialAssetLoader();
