/*
 * Holds the GLSL source for lit and unlit meshes, depth, the sky, particles and screen images, as
 * strings that can't compile until a version line is added. Stages are tied by name: what
 * kMeshVertex writes is what both kLitFragment and kUnlitFragment read, so a renamed or retyped
 * varying has to change in all three. Attribute locations are fixed in the text, and the vertex
 * setup has to use the same numbers. The sky and image vertex shaders take no attributes and work
 * out their corners from gl_VertexID.
 */
#pragma once
// GLSL bodies shared by desktop GL 3.3 core and GL ES 3.0: the renderer puts the version line
// (and the ES precision lines) in front, so nothing here may use features outside both.
namespace engine::render::shaders {

// The model matrix comes in as four columns and the normal matrix as three, of which only xyz is
// used. Keeping them apart lets normals stay perpendicular under uneven scale, which the model
// matrix alone would spoil. vNormal need not have unit length, since kLitFragment normalizes it
// after interpolation. vShadow is passed on before the divide by w; Lightness does that and maps
// -1..1 to 0..1.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vColor = aColor;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Sun with a soft, wrapped falloff, hemispheric ambient, a faint rim that keeps silhouettes
// readable against the sky, a 4-tap filtered shadow map, and distance fog toward the horizon.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
float Lightness(float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (uShadowStrength <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 ||
      p.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float bias = 0.0008 + 0.0025 * (1.0 - clamp(ndl, 0.0, 1.0));
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return mix(1.0, lit * 0.25, uShadowStrength);
}
void main() {
  vec4 base = uBaseColor * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, uSunDir);
  float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0) * smoothstep(-0.2, 0.1, ndl);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  float rim = pow(1.0 - clamp(dot(n, toEye / max(dist, 1e-4)), 0.0, 1.0), 4.0) * 0.18;
  vec3 color = base.rgb * (ambient + uSunColor * diffuse * Lightness(ndl)) + rim * uAmbientSky;
  color += uEmission;
  float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), base.a);
}
)";

// Declares the full set of kMeshVertex outputs though it reads only vColor, so it can share that
// vertex shader. Emission is added after the tint and leaves alpha alone: base 0.5 times vertex
// colour 0.5 plus emission 0.25 gives 0.5.
inline constexpr const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec4 c = uBaseColor * vColor;
  fragColor = vec4(c.rgb + uEmission, c.a);
}
)";

// Keeps the locations kMeshVertex uses for position (0) and model columns (3 to 6), so the same
// mesh and instance layout can feed both. The normal and colour slots are simply left out.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The colour is a constant that carries nothing; the useful result is the depth, which comes from
// gl_Position because gl_FragDepth is not written.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle that covers the screen at the far plane; the colour follows the view ray's height.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the direction between them, so the
// eye's position cancels out. Rays below the horizon clamp to t = 0 and get plain uHorizon. The
// exponent under 1 brings uTop in early: t = 0.25 already mixes in about 0.47 of it.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uTop, pow(t, 0.55));
  fragColor = vec4(c, 1.0);
}
)";

// Spreads the quad in world space along uRight and uUp, so it faces the viewer when those are the
// camera's axes. Corners should run from -0.5 to 0.5: vUv then spans -1 to 1, as
// kParticleFragment's disc needs, and aPosSize.w is the full width.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
  vec3 world = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
  vUv = aCorner * 2.0;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A shape below 0.5 is a disc, solid out to radius 0.55 and gone at 1.0, with half the alpha at
// 0.775; other values fill the whole square. The fade touches alpha only, so blending has to
// weight the colour by source alpha.
inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vShape;
out vec4 fragColor;
void main() {
  float a = vShape < 0.5 ? 1.0 - smoothstep(0.55, 1.0, length(vUv)) : 1.0;
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Vertices 0 to 3 give corners (0,0), (1,0), (0,1) and (1,1), the order a triangle strip needs.
// uRect holds two opposite corners in clip space, so (-1, -1, 1, 1) fills the viewport. Texture
// coordinates stay tied to the corners, so swapping uRect's y and w flips the picture.
inline constexpr const char* kImageVertex = R"(
uniform vec4 uRect;
out vec2 vUv;
void main() {
  vec2 c = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : 0.0,
                gl_VertexID >= 2 ? 1.0 : 0.0);
  vUv = c;
  gl_Position = vec4(mix(uRect.xy, uRect.zw, c), 0.0, 1.0);
}
)";

// The tint scales alpha as well as colour; a tint of all ones leaves the picture unchanged.
inline constexpr const char* kImageFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv) * uTint; }
)";

}  // namespace engine::render::shaders
