#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

/// What the renderer keeps per uploaded Texture (stored as the Texture's backend handle).
struct SdlRenderer::Upload {
    SdlRenderer* owner = nullptr;
    Texture* texture = nullptr; // weak: the texture frees this upload when it goes
    SDL_Texture* sdlTexture = nullptr;
    uint32_t generation = 0;
    int width = 0, height = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool failed = false; // creation failed for this generation: do not retry every frame
    bool linear = false; // SDL stretches it linearly (the scale mode it was made with)
    bool readable = false; // its pixels can be locked (a streaming texture of a software renderer)
};

namespace {
// What the kept copies of stretched pictures may hold, and the largest one kept: the board's
// bubbles at their sizes, pops, the HUD's panels at a window size between the picture sets
// come to some 3 MB; a glow as large as a jar, pulsing through dozens of sizes, is left to SDL.
constexpr size_t kScaledCopyBudget = 4u << 20;
constexpr size_t kLargestScaledCopy = 256u << 10;

// Blends `n` pixels of a picture (RGBA32: bytes R, G, B, A) over a row of an XRGB8888 or
// ARGB8888 target, with the arithmetic of SDL's own blend of such a picture (its software
// renderer's plain blit): a clear pixel leaves the target, a solid one replaces it, any other
// gives each colour d + (s - d) * a / 256 rounded down and the top byte a + d * (255 - a) / 256.
// Written as (d * (256 - a) + s * a) >> 8, which stays under 65,536: four pixels at a time in
// 16-bit lanes where there is SSE2, the same numbers as SDL's pixel-by-pixel loop.
void blendRowOver(uint32_t* dst, const uint8_t* src, int n) {
    auto one = [](uint32_t d, const uint8_t* p) {
        const uint32_t a = p[3];
        if (a == 0) return d;
        const uint32_t s = a << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        if (a == 255) return s;
        uint32_t out = (a + (((d >> 24) * (255 - a)) >> 8)) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t dc = (d >> shift) & 0xff, sc = (s >> shift) & 0xff;
            out |= ((dc * (256 - a) + sc * a) >> 8) << shift;
        }
        return out;
    };
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c256 = _mm_set1_epi16(256), c255 = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i solid = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        // R, G, B, A in memory to the target's B, G, R, A: swap bytes 0 and 2 of each pixel.
        const __m128i rb = _mm_and_si128(s, _mm_set1_epi32(0x00ff00ff));
        s = _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xff00ff00u))),
                         _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16)));
        __m128i* to = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(to);
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i sw = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i dw = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i aw = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xff), 0xff);
            const __m128i colour = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(c256, aw)), _mm_mullo_epi16(sw, aw)), 8);
            const __m128i top = _mm_add_epi16(aw, _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(c255, aw)), 8));
            halves[h] = _mm_or_si128(_mm_and_si128(alphaLanes, top), _mm_andnot_si128(alphaLanes, colour));
        }
        __m128i out = _mm_packus_epi16(halves[0], halves[1]);
        out = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(to, out);
    }
#endif
    for (; i < n; ++i) dst[i] = one(dst[i], src + i * 4); // the rest (and everything without SSE2)
}

// One game thread: scratch buffers shared by every draw call, so drawing allocates nothing.
std::vector<SDL_Vertex>& scratchVertices() {
    static std::vector<SDL_Vertex> v;
    return v;
}
std::vector<int>& scratchIndices() {
    static std::vector<int> v;
    return v;
}
// True when `renderer` is SDL's OpenGL renderer on a GL that rasterises on the CPU (Mesa's
// llvmpipe and softpipe, the classic swrast).
bool onSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int kGlRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return SDL_strstr(text, "llvmpipe") || SDL_strstr(text, "softpipe") || SDL_strstr(text, "Software Rasterizer");
}

std::string& glProbeProgram() {
    static std::string path;
    return path;
}

enum class GlProbe { Unknown, Software, Other };

// Runs `program --probe-gl` and reads its answer; Unknown when it cannot be run, fails or takes
// longer than a few seconds (it is then stopped).
GlProbe probeGlInChild(const std::string& program) {
    if (program.empty()) return GlProbe::Unknown;
    std::string arg0 = program, arg1 = "--probe-gl";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return GlProbe::Unknown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return GlProbe::Unknown;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ELOG_INFO("SdlRenderer: the OpenGL probe took too long; the window's renderer decides");
            return GlProbe::Unknown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(status)) return GlProbe::Unknown;
    if (WEXITSTATUS(status) == SdlRenderer::GL_PROBE_SOFTWARE) return GlProbe::Software;
    if (WEXITSTATUS(status) == SdlRenderer::GL_PROBE_OTHER) return GlProbe::Other;
    return GlProbe::Unknown;
}

} // namespace

void SdlRenderer::setGlProbeProgram(std::string path) { glProbeProgram() = std::move(path); }

int SdlRenderer::runGlProbe() {
    int code = GL_PROBE_OTHER;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (probe) {
            if (SDL_Renderer* r = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
                if (onSoftwareGl(r)) code = GL_PROBE_SOFTWARE;
                SDL_DestroyRenderer(r);
            }
            SDL_DestroyWindow(probe);
        }
        SDL_Quit();
    }
    return code;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (m_software) m_copies = std::make_unique<SdlScaledCopies>(kScaledCopyBudget, kLargestScaledCopy);
    Size out = outputPixelSize();
    m_pixelSize = out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = nullptr;
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && probeGlInChild(glProbeProgram()) == GlProbe::Software) {
        ELOG_INFO("SdlRenderer: OpenGL is a software rasteriser here; using SDL's software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, flags);
    if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && onSoftwareGl(r)) {
        // OpenGL drawn by the CPU (a machine or server without a GPU) costs far more per frame
        // than SDL's own software renderer, which draws straight into the window's pixels.
        ELOG_INFO("SdlRenderer: OpenGL is a software rasteriser here; using SDL's software renderer");
        SDL_DestroyRenderer(r);
        // Its window pixels go to the X server directly, not through a GL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        ELOG_INFO("SdlRenderer: no accelerated renderer (%s); using the software renderer", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        ELOG_ERROR("SdlRenderer: cannot create a renderer for the window (%s)", SDL_GetError());
        return nullptr;
    }
    auto renderer = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
    // SDL's software renderer draws straight into the window's own pixels, which stay as drawn:
    // that is the kept frame, and a partial frame needs to send only its damage to the screen.
    renderer->m_window = window;
    renderer->m_softwareWindow = renderer->driverName() == "software";
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    // Both limits are inclusive: 16384x16384 passes, and at 4 bytes a pixel already takes 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        ELOG_ERROR("SdlRenderer: offscreen size %dx%d is out of range", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        ELOG_ERROR("SdlRenderer: cannot create a %dx%d surface (%s)", width, height, SDL_GetError());
        return nullptr;
    }
    // The software renderer draws into the surface's memory without owning it, so the surface is
    // freed separately, here on failure and otherwise in the destructor.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        ELOG_ERROR("SdlRenderer: cannot create the software renderer (%s)", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

SdlRenderer::~SdlRenderer() {
    dropAllTextures();
    m_copies.reset();
    dropBase();
    if (m_canvas) SDL_DestroyTexture(m_canvas);
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

Size SdlRenderer::outputPixelSize() const {
    int w = 0, h = 0;
    // On failure the last known size stands, so the constructor's assignment then changes nothing.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return m_pixelSize;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::freeUpload(void* p) {
    auto* upload = static_cast<Upload*>(p);
    upload->owner->m_uploads.erase(upload);
    if (upload->owner->m_copies) upload->owner->m_copies->dropOwner(upload);
    if (upload->sdlTexture) SDL_DestroyTexture(upload->sdlTexture);
    delete upload;
}

void SdlRenderer::dropAllTextures() {
    // Each drop calls freeUpload, which erases from the set: work on a copy.
    std::vector<Upload*> uploads(m_uploads.begin(), m_uploads.end());
    for (Upload* u : uploads)
        u->texture->dropBackendHandle();
    m_uploads.clear();
    if (m_copies) m_copies->clear();
    // A reset device lost the canvas's pixels too: the next frame is drawn whole.
    m_canvasFresh = true;
    dropBase();
}

void SdlRenderer::dropBase() {
    if (m_base) SDL_DestroyTexture(m_base);
    m_base = nullptr;
    m_useBase = false;
}

bool SdlRenderer::drawNextFrameIntoBase() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (m_base && (w != m_baseW || h != m_baseH)) dropBase();
    if (!m_base) {
        // The pixel format of what it is copied into, so that composing it there and here
        // gives the same pixels.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (m_surface) format = m_surface->format->format;
        else if (m_softwareWindow && m_window) format = SDL_GetWindowPixelFormat(m_window);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        m_base = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_base) return false;
        SDL_SetTextureBlendMode(m_base, SDL_BLENDMODE_NONE);
        m_baseW = w;
        m_baseH = h;
    }
    m_buildingBase = true;
    return true;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture, bool additive) {
    auto* upload = static_cast<Upload*>(texture->getBackendHandle(this));
    if (!upload) {
        upload = new Upload();
        upload->owner = this;
        upload->texture = texture;
        upload->generation = texture->getGeneration() - 1; // forces the first upload below
        texture->setBackendHandle(this, upload, &SdlRenderer::freeUpload);
        m_uploads.insert(upload);
    }
    if (upload->generation != texture->getGeneration()) {
        upload->generation = texture->getGeneration();
        upload->failed = false;
        if (m_copies) m_copies->dropOwner(upload);
        const int w = texture->getPixelWidth(), h = texture->getPixelHeight();
        if (upload->sdlTexture && (upload->width != w || upload->height != h)) {
            SDL_DestroyTexture(upload->sdlTexture);
            upload->sdlTexture = nullptr;
        }
        if (!upload->sdlTexture) {
            // SDL's software renderer keeps a streaming texture's pixels where a lock finds them,
            // as it keeps a static one's: the plain blend reads them there (blitPlain).
            upload->sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                                   m_software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
            upload->readable = m_software && upload->sdlTexture;
            upload->width = w;
            upload->height = h;
            upload->blend = SDL_BLENDMODE_BLEND;
            SDL_ScaleMode mode = SDL_ScaleModeNearest;
            upload->linear = upload->sdlTexture && SDL_GetTextureScaleMode(upload->sdlTexture, &mode) == 0 &&
                             mode == SDL_ScaleModeLinear;
            if (upload->sdlTexture) SDL_SetTextureBlendMode(upload->sdlTexture, SDL_BLENDMODE_BLEND);
        }
        const std::vector<uint8_t>& pixels = texture->getPixels();
        if (!upload->sdlTexture || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4 ||
            SDL_UpdateTexture(upload->sdlTexture, nullptr, pixels.data(), w * 4) != 0) {
            ELOG_WARN("SdlRenderer: cannot upload texture \"%s\" (%dx%d): %s", texture->getName().c_str(), w,
                      h, SDL_GetError());
            upload->failed = true;
        } else {
            // The device holds them now; a picture file can give them again after a reset.
            texture->releasePixels();
        }
    }
    if (upload->failed || !upload->sdlTexture) return nullptr;
    SDL_BlendMode wanted = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (upload->blend != wanted) {
        SDL_SetTextureBlendMode(upload->sdlTexture, wanted);
        upload->blend = wanted;
    }
    return upload->sdlTexture;
}

void SdlRenderer::setDamage(const DamageRegion* damage) {
    m_damageSet = damage != nullptr && !damage->empty();
    if (m_damageSet) m_damage = *damage;
}

bool SdlRenderer::ensureCanvas() {
    if (m_canvasFailed) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (m_canvas && (w != m_canvasW || h != m_canvasH)) {
        SDL_DestroyTexture(m_canvas);
        m_canvas = nullptr;
    }
    if (!m_canvas) {
        m_canvas = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_canvas) {
            ELOG_INFO("SdlRenderer: no canvas texture (%s); every frame is drawn whole", SDL_GetError());
            m_canvasFailed = true;
            return false;
        }
        SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
        m_canvasW = w;
        m_canvasH = h;
        m_canvasFresh = true;
    }
    return true;
}

PixelRect SdlRenderer::baseClip() const {
    return PixelRect{0, 0, static_cast<int>(m_pixelSize.width), static_cast<int>(m_pixelSize.height)};
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    m_drawCalls = 0;
    if (m_copies) m_copies->nextFrame();
    m_clips.clear();
    if (m_buildingBase) {
        m_partial = false;
        SDL_SetRenderTarget(m_renderer, m_base);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(m_renderer);
        applyClip();
        return;
    }
    if (m_base) {
        const Size out = outputPixelSize();
        if (static_cast<int>(out.width) != m_baseW || static_cast<int>(out.height) != m_baseH) dropBase();
    }
    // Only a window keeps a canvas, and only when asked for part of a frame does it matter.
    if (m_surface) {
        // The offscreen surface keeps what was drawn on it, as the software window does.
        m_usingCanvas = false;
        m_partial = m_damageSet && !m_canvasFresh;
    } else if (m_softwareWindow) {
        // The window surface is the canvas; a new size gives a new, undrawn one.
        const Size out = outputPixelSize();
        if (static_cast<int>(out.width) != m_canvasW || static_cast<int>(out.height) != m_canvasH) {
            m_canvasW = static_cast<int>(out.width);
            m_canvasH = static_cast<int>(out.height);
            m_canvasFresh = true;
        }
        m_usingCanvas = false;
        m_partial = m_damageSet && !m_canvasFresh;
    } else {
        m_usingCanvas = !m_surface && (m_damageSet || m_canvas) && ensureCanvas();
        m_partial = m_usingCanvas && m_damageSet && !m_canvasFresh;
    }
    m_damageSet = false;
    const bool fromBase = m_useBase && m_base;
    m_useBase = false;
    m_presentDamageOnly = m_softwareWindow && m_partial;
    if (m_usingCanvas) SDL_SetRenderTarget(m_renderer, m_canvas);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    if (m_partial) {
        m_damage.intersect(baseClip());
        SDL_Rect rects[DamageRegion::kMaxRects];
        for (int i = 0; i < m_damage.count; ++i)
            rects[i] = SDL_Rect{m_damage.rects[i].x, m_damage.rects[i].y, m_damage.rects[i].w, m_damage.rects[i].h};
        if (fromBase) {
            // What the first calls drew, as they drew it, instead of drawing them again.
            for (int i = 0; i < m_damage.count; ++i) SDL_RenderCopy(m_renderer, m_base, &rects[i], &rects[i]);
        } else {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRects(m_renderer, rects, m_damage.count);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        }
    } else {
        if (fromBase) SDL_RenderCopy(m_renderer, m_base, nullptr, nullptr);
        else SDL_RenderClear(m_renderer);
        m_canvasFresh = false;
    }
    applyClip();
}

void SdlRenderer::endFrame() {
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (m_buildingBase) {
        m_buildingBase = false;
        SDL_SetRenderTarget(m_renderer, nullptr);
        return;
    }
    if (m_usingCanvas) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, m_canvas, nullptr, nullptr);
    }
    m_partial = false;
    SDL_RenderFlush(m_renderer);
}

void SdlRenderer::render(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    if (!m_partial) {
        SDL_RenderGeometry(m_renderer, texture, v, count, indices, indexCount);
        ++m_drawCalls;
        return;
    }
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    const PixelRect& clip = m_clips.empty() ? baseClip() : m_clips.back();
    for (int i = 0; i < m_damage.count; ++i) {
        const PixelRect c = m_damage.rects[i].intersected(clip);
        if (c.empty() || x1 < static_cast<float>(c.x) - 1.f || x0 > static_cast<float>(c.x + c.w) + 1.f ||
            y1 < static_cast<float>(c.y) - 1.f || y0 > static_cast<float>(c.y + c.h) + 1.f)
            continue;
        const SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(m_renderer, &r);
        SDL_RenderGeometry(m_renderer, texture, v, count, indices, indexCount);
        ++m_drawCalls;
    }
}

void SdlRenderer::present() {
    if (m_surface) return;
    if (m_presentDamageOnly && m_window) {
        // Drawing is done (endFrame flushed it); only the changed pixels go to the screen.
        SDL_Rect rects[DamageRegion::kMaxRects];
        for (int i = 0; i < m_damage.count; ++i)
            rects[i] = SDL_Rect{m_damage.rects[i].x, m_damage.rects[i].y, m_damage.rects[i].w, m_damage.rects[i].h};
        if (SDL_UpdateWindowSurfaceRects(m_window, rects, m_damage.count) == 0) return;
    }
    SDL_RenderPresent(m_renderer);
}

void SdlRenderer::drawTexturedQuad(Texture* texture, const Rect& src, const Vec2 corners[4],
                                   const Color4B& color, bool additive) {
    if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0 || texture->getPixelWidth() <= 0 ||
        texture->getPixelHeight() <= 0 || color.a == 0)
        return;
    if (!m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0)) return;
    SDL_Texture* t = textureFor(texture, additive);
    if (!t) return;
    // Source rectangles are in design units: a picture drawn from a denser set covers the same
    // fraction of its pixels.
    const float tw = static_cast<float>(texture->getWidth()), th = static_cast<float>(texture->getHeight());
    const float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    const float v0 = src.getMinY() / th, v1 = src.getMaxY() / th; // rows from the top
    // Corners: bottom-left, bottom-right, top-right, top-left of the source rectangle.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{toPixelX(corners[i].x), toPixelY(corners[i].y)};
        v[i].color = SDL_Color{color.r, color.g, color.b, color.a};
        v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    // Two triangles split along the diagonal from the screen's top-left corner of the quad to its
    // bottom-right one. SDL's software rasteriser samples a triangle whose long edge runs the
    // other way (bottom-left to top-right) one texel off in three quarters of its pixels: a
    // picture drawn pixel for pixel would come out shifted by a pixel in most of its area, and
    // with a step where the two halves meet.
    static const int alongFirst[6] = {1, 2, 3, 1, 3, 0}; // corners 1 and 3 (BR, TL unflipped)
    static const int alongSecond[6] = {0, 1, 2, 0, 2, 3};
    const float dx = v[3].position.x - v[1].position.x, dy = v[3].position.y - v[1].position.y;
    auto* upload = static_cast<Upload*>(texture->getBackendHandle(this));
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255 && !additive;
    if (plain && upload && upload->readable && blitPlain(upload->sdlTexture, upload->width, upload->height, v))
        return;
    SDL_Vertex fromCopy[4];
    if (const SdlScaledCopies::Copy* copy = scaledCopy(upload, v, additive, fromCopy)) {
        if (!(plain && blitPlain(copy->texture, copy->w, copy->h, fromCopy))) render(copy->texture, fromCopy, 4, alongFirst, 6);
        return;
    }
    render(t, v, 4, dx * dy > 0.f ? alongFirst : alongSecond, 6);
}

void SdlRenderer::setUsesScaledCopies(bool on) {
    if (on && !m_copies) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
            m_copies = std::make_unique<SdlScaledCopies>(kScaledCopyBudget, kLargestScaledCopy);
    } else if (!on) {
        m_copies.reset();
    }
}

bool SdlRenderer::blitPlain(SDL_Texture* texture, int texWidth, int texHeight, const SDL_Vertex* v) {
    if (!m_blendsPlain || !texture || m_buildingBase || m_usingCanvas) return false;
    SDL_Surface* target = m_surface ? m_surface : m_softwareWindow && m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!target || !target->pixels || target->format->BytesPerPixel != 4 ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    // Upright, not mirrored, pixel for pixel: SDL takes it as a rectangle at the corners'
    // truncated pixel and copies it with its plain blend.
    const float x0 = v[3].position.x, y0 = v[3].position.y, x1 = v[1].position.x, y1 = v[1].position.y;
    if (!(x1 > x0 && y1 > y0) || v[0].position.x != x0 || v[0].position.y != y1 || v[2].position.x != x1 ||
        v[2].position.y != y0)
        return false;
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
    const float texW = static_cast<float>(texWidth), texH = static_cast<float>(texHeight);
    const int sx = static_cast<int>(v[3].tex_coord.x * texW), sy = static_cast<int>(v[3].tex_coord.y * texH);
    const int sw = static_cast<int>(v[1].tex_coord.x * texW - static_cast<float>(sx));
    const int sh = static_cast<int>(v[1].tex_coord.y * texH - static_cast<float>(sy));
    if (w != sw || h != sh || w <= 0 || h <= 0 || sx < 0 || sy < 0 || sx + sw > texWidth || sy + sh > texHeight)
        return false;
    const PixelRect at{static_cast<int>(x0), static_cast<int>(y0), w, h};
    const PixelRect clip = (m_clips.empty() ? baseClip() : m_clips.back()).intersected(PixelRect{0, 0, target->w, target->h});
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(m_renderer); // what SDL queued lands first
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 || !pixels) return false;
    const auto blendInto = [&](const PixelRect& area) {
        const PixelRect r = at.intersected(area);
        if (r.empty()) return;
        const uint8_t* from = static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(sy + r.y - at.y) * pitch +
                              static_cast<ptrdiff_t>(sx + r.x - at.x) * 4;
        uint8_t* to = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(r.y) * target->pitch +
                      static_cast<ptrdiff_t>(r.x) * 4;
        for (int row = 0; row < r.h; ++row, from += pitch, to += target->pitch)
            blendRowOver(reinterpret_cast<uint32_t*>(to), from, r.w);
        ++m_drawCalls;
    };
    if (m_partial) {
        for (int i = 0; i < m_damage.count; ++i) blendInto(m_damage.rects[i].intersected(clip));
    } else {
        blendInto(clip);
    }
    SDL_UnlockTexture(texture);
    return true;
}

const SdlScaledCopies::Copy* SdlRenderer::scaledCopy(Upload* upload, const SDL_Vertex* v, bool additive, SDL_Vertex* out) {
    if (!m_copies || !upload || !upload->linear || !upload->readable || !upload->sdlTexture) return nullptr;
    // Upright and not mirrored: bottom-left, bottom-right, top-right, top-left in pixels (y down).
    const float x0 = v[3].position.x, y0 = v[3].position.y, x1 = v[1].position.x, y1 = v[1].position.y;
    if (!(x1 > x0 && y1 > y0) || v[0].position.x != x0 || v[0].position.y != y1 || v[2].position.x != x1 ||
        v[2].position.y != y0)
        return nullptr;
    // SDL takes such a quad as a rectangle: its pixel size and its source rectangle truncated
    // from the floats as below. A picture drawn pixel for pixel already is fast.
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
    const float texW = static_cast<float>(upload->width), texH = static_cast<float>(upload->height);
    const int sx = static_cast<int>(v[3].tex_coord.x * texW), sy = static_cast<int>(v[3].tex_coord.y * texH);
    const int sw = static_cast<int>(v[1].tex_coord.x * texW - static_cast<float>(sx));
    const int sh = static_cast<int>(v[1].tex_coord.y * texH - static_cast<float>(sy));
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > upload->width ||
        sy + sh > upload->height || (w == sw && h == sh))
        return nullptr;
    // A clip of the game's own cuts the stretch in SDL (see SdlScaledCopies): only a picture
    // wholly inside it is drawn from a copy, so a whole frame stays the same picture.
    if (!m_clips.empty()) {
        const PixelRect& c = m_clips.back();
        if (x0 < static_cast<float>(c.x) || y0 < static_cast<float>(c.y) || x1 > static_cast<float>(c.x + c.w) ||
            y1 > static_cast<float>(c.y + c.h))
            return nullptr;
    }
    SdlScaledCopies::Key key;
    key.owner = upload;
    key.generation = upload->generation;
    key.sx = sx, key.sy = sy, key.sw = sw, key.sh = sh, key.w = w, key.h = h;
    SdlScaledCopies::Copy* copy = m_copies->get(m_renderer, upload->sdlTexture, key);
    if (!copy) return nullptr;
    const int blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (copy->blend != blend) {
        SDL_SetTextureBlendMode(copy->texture, static_cast<SDL_BlendMode>(blend));
        copy->blend = blend;
    }
    static const float us[4] = {0.f, 1.f, 1.f, 0.f}, vs[4] = {1.f, 1.f, 0.f, 0.f};
    for (int i = 0; i < 4; ++i) {
        out[i] = v[i];
        out[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    return copy;
}

void SdlRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    if (!points || count < 3 || color.a == 0) return;
    if (!m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0)) return;
    auto& v = scratchVertices();
    auto& idx = scratchIndices();
    v.resize(static_cast<size_t>(count));
    idx.clear();
    for (int i = 0; i < count; ++i) {
        v[i].position = SDL_FPoint{toPixelX(points[i].x), toPixelY(points[i].y)};
        v[i].color = SDL_Color{color.r, color.g, color.b, color.a};
        v[i].tex_coord = SDL_FPoint{0.f, 0.f};
    }
    for (int i = 1; i + 1 < count; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    render(nullptr, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    // World rectangle (y up) to a pixel rectangle (y down), rounded outwards.
    int x0 = static_cast<int>(std::floor(toPixelX(worldRect.getMinX())));
    int x1 = static_cast<int>(std::ceil(toPixelX(worldRect.getMaxX())));
    int y0 = static_cast<int>(std::floor(toPixelY(worldRect.getMaxY())));
    int y1 = static_cast<int>(std::ceil(toPixelY(worldRect.getMinY())));
    PixelRect outer = baseClip();
    if (!m_clips.empty()) outer = m_clips.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
    m_clips.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // SDL treats an empty clip rectangle as "no clipping"; an empty clip is handled by skipping
    // the draw calls instead (see the checks in the draw functions).
    if (m_partial) return; // each draw call sets its own clip (render)
    if (m_clips.empty() || m_clips.back().w <= 0 || m_clips.back().h <= 0) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const PixelRect& c = m_clips.back();
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(m_renderer, &r);
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    Size out = outputPixelSize();
    const int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        ELOG_WARN("SdlRenderer: cannot make a %dx%d surface for screenshot %s (%s)", w, h, path.c_str(),
                  SDL_GetError());
        return false;
    }
    // The format asked for must equal the surface's, or the PNG would get its channels mixed up.
    bool ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) {
        ELOG_WARN("SdlRenderer: cannot read the pixels for screenshot %s (%s)", path.c_str(), SDL_GetError());
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        ELOG_WARN("SdlRenderer: cannot write screenshot %s (%s)", path.c_str(), IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine
