// The MS Video 1 decoder as a GStreamer element, registered in the process when the media back
// end loads: the player's pipelines pick it for AVI pictures in that codec (above any other
// decoder of it here), so a disc needs no general codec library for its clip.
#include "msvideo1element.h"

#include "msvideo1.h"

#include <gst/gst.h>
#include <gst/video/gstvideodecoder.h>
#include <gst/video/video.h>

#include <cstring>
#include <memory>

namespace {

// GObject allocates this struct without running C++ constructors or destructors, so its members
// are plain pointers and arrays, set up in the init function and released by dropDecoder. The
// parent must stay the first member, or the casts between the two types break.
struct KtMsVideo1Dec {
    GstVideoDecoder parent;
    platform::MsVideo1Decoder *decoder;
    guint32 palette[256]; // 8-bit pictures: the AVI's colour table, as BGRx
    GstVideoCodecState *input;
};

struct KtMsVideo1DecClass {
    GstVideoDecoderClass parent;
};

GType ktMsVideo1DecGetType();
#define KT_MSVIDEO1_DEC(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), ktMsVideo1DecGetType(), KtMsVideo1Dec))

G_DEFINE_TYPE(KtMsVideo1Dec, kt_msvideo1_dec, GST_TYPE_VIDEO_DECODER)

GType ktMsVideo1DecGetType() { return kt_msvideo1_dec_get_type(); }

// The lower bound of 4 guarantees at least one whole block each way, and the upper one limits the
// picture the decoder allocates.
GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS(
        "video/x-msvideocodec, msvideoversion = (int) 1, width = (int) [ 4, 8192 ], height = (int) [ 4, 8192 ]"));

GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS,
                                                           GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("{ RGB15, BGRx }")));

// Can be called repeatedly, since both pointers are cleared: a new format, stop and finalize all
// come through here, and stop is normally followed by finalize.
void dropDecoder(KtMsVideo1Dec *self)
{
    delete self->decoder;
    self->decoder = nullptr;
    if (self->input)
        gst_video_codec_state_unref(self->input);
    self->input = nullptr;
}

// The picture's size and depth from the demuxer's caps: 8-bit pictures come with their colour
// table, 16-bit ones without.
gboolean setFormat(GstVideoDecoder *base, GstVideoCodecState *state)
{
    KtMsVideo1Dec *self = KT_MSVIDEO1_DEC(base);
    const GstStructure *caps = gst_caps_get_structure(state->caps, 0);
    int width = 0, height = 0, depth = 0;
    if (!gst_structure_get_int(caps, "width", &width) || !gst_structure_get_int(caps, "height", &height))
        return FALSE;
    const GValue *palette = gst_structure_get_value(caps, "palette_data");
    // "bpp" is asked first, then "depth"; when the caps carry neither, the presence of a colour
    // table decides between 8 and 16.
    if (!gst_structure_get_int(caps, "bpp", &depth) && !gst_structure_get_int(caps, "depth", &depth))
        depth = palette ? 8 : 16;
    if (depth != 8 && depth != 16)
        return FALSE;
    // Cleared first because the table may be short: 16 colours fill 64 bytes, and entries 16 to
    // 255 then stay zero instead of keeping the colours of an earlier clip.
    std::memset(self->palette, 0, sizeof self->palette);
    if (depth == 8) {
        if (!palette || !GST_VALUE_HOLDS_BUFFER(palette))
            return FALSE;
        gst_buffer_extract(gst_value_get_buffer(palette), 0, self->palette, sizeof self->palette);
    }
    dropDecoder(self);
    // The new decoder's picture is all zeros, so blocks that the first frame skips show value 0:
    // black in 16-bit pictures, the first palette entry in 8-bit ones.
    self->decoder = new platform::MsVideo1Decoder(width, height, depth);
    self->input = gst_video_codec_state_ref(state);
    GstVideoCodecState *output = gst_video_decoder_set_output_state(
        base, depth == 16 ? GST_VIDEO_FORMAT_RGB15 : GST_VIDEO_FORMAT_BGRx, width, height, state);
    // The call returned a reference of its own; the base class keeps another, so the state lives
    // on.
    gst_video_codec_state_unref(output);
    return gst_video_decoder_negotiate(base);
}

// Copies row by row because a row in the output frame may be longer than the picture's: 321 RGB15
// pixels take 642 bytes, which GStreamer's usual layout rounds up to 644.
void copyPicture(const KtMsVideo1Dec *self, GstVideoFrame *frame)
{
    const platform::MsVideo1Decoder &d = *self->decoder;
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    auto *out = static_cast<guint8 *>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    for (int y = 0; y < d.height(); ++y) {
        const uint16_t *row = d.pixels().data() + size_t(y) * size_t(d.width());
        if (d.depth() == 16) {
            std::memcpy(out + y * stride, row, size_t(d.width()) * 2);
        } else {
            auto *line = reinterpret_cast<guint32 *>(out + y * stride);
            // The mask keeps the index inside the 256 entries, as the decoder stores indices in
            // 16-bit values.
            for (int x = 0; x < d.width(); ++x)
                line[x] = GUINT32_FROM_LE(self->palette[row[x] & 0xFF]);
        }
    }
}

// Owns the frame it is given: each way out either drops it or finishes it, exactly once, and the
// frame must not be touched afterwards. Decoding alters the decoder's standing picture, so the
// frames have to arrive in stream order.
GstFlowReturn handleFrame(GstVideoDecoder *base, GstVideoCodecFrame *frame)
{
    KtMsVideo1Dec *self = KT_MSVIDEO1_DEC(base);
    // No decoder exists before a format was accepted or after stop.
    if (!self->decoder) {
        gst_video_decoder_drop_frame(base, frame);
        return GST_FLOW_NOT_NEGOTIATED;
    }
    GstMapInfo in;
    if (!gst_buffer_map(frame->input_buffer, &in, GST_MAP_READ)) {
        gst_video_decoder_drop_frame(base, frame);
        return GST_FLOW_ERROR;
    }
    const bool whole = self->decoder->decode(in.data, in.size);
    // The decoder keeps its own picture, so the input can be released before the output is
    // written.
    gst_buffer_unmap(frame->input_buffer, &in);
    if (!whole) // a damaged frame shows what it did code, as the system's own decoder does
        GST_WARNING_OBJECT(self, "MS Video 1 frame ends inside a block");
    // Asked for even when decoding broke off: the blocks not reached still hold the picture
    // before, and that mixture is shown.
    GstFlowReturn flow = gst_video_decoder_allocate_output_frame(base, frame);
    if (flow != GST_FLOW_OK) {
        gst_video_decoder_drop_frame(base, frame);
        return flow;
    }
    GstVideoFrame picture;
    GstVideoCodecState *output = gst_video_decoder_get_output_state(base);
    const bool mapped = gst_video_frame_map(&picture, &output->info, frame->output_buffer, GST_MAP_WRITE);
    // Released before the result is checked, so the failing path does not leak the state.
    gst_video_codec_state_unref(output);
    if (!mapped) {
        gst_video_decoder_drop_frame(base, frame);
        return GST_FLOW_ERROR;
    }
    copyPicture(self, &picture);
    gst_video_frame_unmap(&picture);
    return gst_video_decoder_finish_frame(base, frame);
}

gboolean stop(GstVideoDecoder *base)
{
    dropDecoder(KT_MSVIDEO1_DEC(base));
    return TRUE;
}

// Releases what a missing stop would leave behind, then hands on to the parent class, whose own
// resources would otherwise leak.
void finalize(GObject *object)
{
    dropDecoder(KT_MSVIDEO1_DEC(object));
    G_OBJECT_CLASS(kt_msvideo1_dec_parent_class)->finalize(object);
}

// Runs once for the class, before its first instance. The base class drives decoding through the
// three functions set here: set_format before frames, handle_frame for each one, stop at the end.
void kt_msvideo1_dec_class_init(KtMsVideo1DecClass *klass)
{
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    GstVideoDecoderClass *decoder = GST_VIDEO_DECODER_CLASS(klass);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_add_static_pad_template(element, &srcTemplate);
    gst_element_class_set_static_metadata(element, "MS Video 1 decoder", "Codec/Decoder/Video",
                                          "Decodes MS Video 1 pictures of the catalogue's clips",
                                          "Kavor Tarnivel catalogue");
    decoder->set_format = setFormat;
    decoder->handle_frame = handleFrame;
    decoder->stop = stop;
}

void kt_msvideo1_dec_init(KtMsVideo1Dec *self)
{
    self->decoder = nullptr;
    self->input = nullptr;
    // Tells the base class that each input buffer is one whole frame, so it needs no parse
    // function to find frame borders.
    gst_video_decoder_set_packetized(GST_VIDEO_DECODER(self), TRUE);
}

gboolean registerElements(GstPlugin *plugin)
{
    // Above the primary rank, so that it wins over a general codec library's decoder of it.
    return gst_element_register(plugin, platform::kMsVideo1Element, GST_RANK_PRIMARY + 1, ktMsVideo1DecGetType());
}

} // namespace

namespace platform {

bool registerMsVideo1Element()
{
    // The first call does the work and its result is kept, a failure included; later calls do not
    // try again.
    static const bool registered = [] {
        // The checking form reports failure, where plain gst_init would end the program.
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        return bool(gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "ktmsvideo1",
                                               "MS Video 1 decoder of the catalogue's player", registerElements, "1.0",
                                               "Proprietary", "kavor-tarnivel", "kavor-tarnivel", "kavor-tarnivel"));
    }();
    return registered;
}

bool gstreamerPlaysDiscClips()
{
    // Comes first because it also starts GStreamer, which the search below needs.
    if (!registerMsVideo1Element())
        return false;
    GstElementFactory *demuxer = gst_element_factory_find("avidemux");
    if (!demuxer)
        return false;
    // Only the demuxer's existence matters; the search handed over a reference that must be given
    // back.
    gst_object_unref(demuxer);
    return true;
}

} // namespace platform
