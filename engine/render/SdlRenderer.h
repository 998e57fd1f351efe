#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SdlScaledCopies.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

/// The SDL2 backend: draws on an SDL_Renderer, either a window's (the desktop game) or SDL's
/// software renderer on an offscreen surface (headless screenshots; needs no display).
///
/// Textured quads go out as one SDL_RenderGeometry call each, so rotation, scale, colour and
/// opacity come in one go; additive quads use SDL's additive blend mode. Solid polygons are drawn
/// as triangle fans. Textures are uploaded on first use and again whenever their pixels change
/// (their generation moves); the renderer keeps its handle in the Texture and frees every handle
/// it made when it goes, so a Texture may outlive it.
///
/// On SDL's software renderer an upright picture drawn at another size than its pixels comes
/// from a copy kept at that size (SdlScaledCopies: SDL would stretch it again at every draw),
/// and one drawn pixel for pixel in plain colours is blended into the target by the renderer,
/// four pixels at a time, with the numbers SDL's own blend gives.
///
/// The pixel size is SDL_GetRendererOutputSize, which on a HiDPI window is larger than the
/// window's size in points; the Director's view maps design units onto those pixels.
class SdlRenderer : public Renderer {
public:
    /// A renderer for `window` (which stays the caller's and must outlive the renderer).
    /// Tries an accelerated renderer first, then SDL's software one; nullptr (and a log line)
    /// when neither can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);

    /// Where OpenGL is drawn by the CPU, the window uses SDL's software renderer instead.
    /// Finding that out loads the whole GL stack (Mesa with LLVM: some 70 MB) into the process
    /// for good. A program that names itself here (argv: `program --probe-gl`, answered by
    /// runGlProbe) has a child run of itself find it out, and loads GL only where GL is used.
    /// Without a program the window's own renderer is asked, as before.
    static void setGlProbeProgram(std::string path);
    /// The child's side: a hidden window with SDL's accelerated renderer. Exit code
    /// GL_PROBE_SOFTWARE when that is OpenGL drawn by the CPU, GL_PROBE_OTHER otherwise.
    static int runGlProbe();
    static constexpr int GL_PROBE_SOFTWARE = 10;
    static constexpr int GL_PROBE_OTHER = 11;
    /// A software renderer on a width x height offscreen surface; nullptr when it cannot be made.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears to `clearColor` and resets the clip. With a damage rectangle set (window
    /// renderers only), only that part of the kept frame is cleared and drawn again.
    void beginFrame(const Color4B& clearColor) override;
    /// The part of the next frame to draw: nullptr (the default) for all of it. A window
    /// renderer keeps its frame in a canvas texture (or the software window's own pixels), an
    /// offscreen one on its surface, so the rest stays as it was drawn last; draw calls wholly
    /// outside the rectangle are not sent at all. Ignored where the device has no render
    /// targets.
    void setDamage(const DamageRegion* damage);
    /// Sends the queued drawing to the target (not shown yet on a window: see present()).
    void endFrame() override;
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, const Vec2 corners[4],
                          const Color4B& color, bool additive) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    /// Writes what the target holds now as a PNG (call after endFrame, before present()).
    bool saveScreenshot(const std::string& path) override;
    int drawCallCount() const override { return m_drawCalls; }
    bool cullsOutsideView() const override { return true; }

    /// The base layer: what the first draw calls of a frame make when they are the same frame
    /// after frame (the background, the board's frame, the launcher), composed once into a
    /// texture of the target's size and pixel format. drawNextFrameIntoBase: the next frame
    /// (beginFrame to endFrame) is drawn whole into it instead of the target (false when it
    /// cannot be made). useBaseNextFrame: the next partial frame starts each damage rectangle
    /// from its pixels instead of the clear colour (the caller then draws only the calls after
    /// those it holds). Dropped with the textures and when the target changes size.
    bool drawNextFrameIntoBase();
    void useBaseNextFrame() { m_useBase = m_base != nullptr; }
    void dropBase();
    bool hasBase() const { return m_base != nullptr; }

    /// Shows the frame on the window (nothing offscreen).
    void present();
    /// The target's size in pixels.
    Size outputPixelSize() const;
    /// Frees every uploaded texture (after a device reset); they are uploaded again when drawn.
    void dropAllTextures();
    /// Number of textures uploaded now.
    size_t uploadedTextureCount() const { return m_uploads.size(); }
    /// The pictures kept at the size they are drawn at (SDL's software renderer only; see
    /// SdlScaledCopies); nullptr on other renderers.
    const SdlScaledCopies* scaledCopies() const { return m_copies.get(); }
    /// Whether upright pictures drawn at another size come from kept copies (on by default where
    /// there are copies; off draws them as SDL does, for comparing the two).
    void setUsesScaledCopies(bool on);
    /// Whether a picture drawn pixel for pixel in plain colours is blended by the renderer itself
    /// (software renderers; on by default; off leaves it to SDL, for comparing the two).
    void setBlendsPlainPictures(bool on) { m_blendsPlain = on; }
    bool isOffscreen() const { return m_surface != nullptr; }
    /// The SDL renderer's driver name ("software", "opengl", …).
    std::string driverName() const;

private:
    struct Upload;
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* textureFor(Texture* texture, bool additive);
    static void freeUpload(void* upload);
    float toPixelX(float x) const { return (x - m_viewOrigin.x) * m_viewScale; }
    float toPixelY(float y) const { return m_pixelSize.height - (y - m_viewOrigin.y) * m_viewScale; }
    void applyClip();
    /// The kept copy of the picture `quad` (pixels, drawing order BL BR TR TL) draws at another
    /// size than its pixels, with the quad to draw it by in `out`; nullptr to draw it as it is.
    const SdlScaledCopies::Copy* scaledCopy(Upload* upload, const SDL_Vertex* quad, bool additive, SDL_Vertex* out);
    /// Blends `texture` (RGBA32, streaming, texWidth x texHeight), drawn by `quad` pixel for
    /// pixel, upright, in plain colours, straight into the software target with SDL's own
    /// arithmetic (four pixels at a time); false to leave it to SDL.
    bool blitPlain(SDL_Texture* texture, int texWidth, int texHeight, const SDL_Vertex* quad);

    /// The whole target.
    PixelRect baseClip() const;
    bool ensureCanvas();
    /// Sends one draw call: once with the clip in force, or in a partial frame once for each
    /// damage rectangle it reaches, clipped to that (none when it misses them all).
    void render(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);

    SDL_Renderer* m_renderer = nullptr; // owned
    SDL_Surface* m_surface = nullptr;   // owned; offscreen only
    std::unordered_set<Upload*> m_uploads;
    std::vector<PixelRect> m_clips;
    int m_drawCalls = 0;
    // Window only: the frame as last drawn, copied to the window at endFrame.
    SDL_Texture* m_canvas = nullptr; // owned
    int m_canvasW = 0, m_canvasH = 0;
    bool m_canvasFailed = false;
    SDL_Window* m_window = nullptr; // not owned; window renderers only
    bool m_softwareWindow = false;  // SDL's software renderer on the window's own surface
    bool m_presentDamageOnly = false;
    bool m_canvasFresh = true;  // its pixels are not a drawn frame yet
    bool m_usingCanvas = false; // this frame draws into the canvas
    bool m_partial = false;     // this frame redraws m_damage only
    bool m_damageSet = false;   // setDamage asked for part of the next frame
    DamageRegion m_damage;
    SDL_Texture* m_base = nullptr; // owned
    int m_baseW = 0, m_baseH = 0;
    bool m_buildingBase = false; // this frame draws into the base layer
    bool m_useBase = false;      // the next partial frame starts from the base layer
    std::unique_ptr<SdlScaledCopies> m_copies; // software renderers only
    bool m_software = false;                   // SDL's software renderer
    bool m_blendsPlain = true;
};

} // namespace engine
