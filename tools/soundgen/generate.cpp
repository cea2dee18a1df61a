/*
 * Turns recipes into finished WAV files. Generate picks the recipes, then worker threads claim
 * them through a shared counter; each one goes through RenderClip and WriteClip, and totals and
 * errors are gathered under one mutex. A recipe that throws costs only its own clip, since the
 * failure becomes a line in the report.
 */
#include "tools/soundgen/generate.h"

#include "engine/audio/wav.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace soundgen {

// The generator is seeded from the name alone, so neither the thread nor the order of rendering
// changes the noise a recipe draws.
Clip RenderClip(const Recipe& recipe, const VoiceOptions& voice) {
  RecipeContext ctx;
  ctx.name = recipe.name;
  ctx.variant = recipe.variant;
  ctx.rng = Rng(HashName(recipe.name));
  ctx.voice = &voice;
  Clip clip = recipe.render(ctx);
  if (clip.ChannelCount() != recipe.channels) {
    throw std::runtime_error("recipe made " + std::to_string(clip.ChannelCount()) + " channels, the table says " +
                             std::to_string(recipe.channels));
  }
  if (recipe.shape == Shape::Loop) FinishLoop(clip);
  else FinishOneShot(clip);
  return clip;
}

namespace {

// Writes beside the target and renames, so a reader never sees half a file.
void WriteClip(const std::filesystem::path& path, const Clip& clip) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary file sits in the target's folder, so the rename stays within one file system.
  const std::filesystem::path temp = path.string() + ".part";
  const auto pcm = ToPcm16(clip);
  if (!engine::WriteWav16(temp.string(), pcm, clip.ChannelCount(), kRate)) {
    throw std::runtime_error("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, path);
}

}  // namespace

GenerateReport Generate(const GenerateOptions& options) {
  GenerateReport report;
  std::vector<const Recipe*> work;
  if (options.only.empty()) {
    for (const Recipe& r : Recipes()) work.push_back(&r);
  } else {
    for (const std::string& name : options.only) {
      const Recipe* r = FindRecipe(name);
      if (!r) {
        report.errors.push_back(name + ": no such clip");
        continue;
      }
      work.push_back(r);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(options.folder, ec);
  if (ec) {
    report.errors.push_back(options.folder.string() + ": " + ec.message());
    return report;
  }

  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  auto worker = [&] {
    for (;;) {
      // fetch_add hands out each index once, and the list no longer changes, so reading it needs
      // no lock.
      const std::size_t i = next.fetch_add(1);
      if (i >= work.size()) return;
      const Recipe& r = *work[i];
      // An exception leaving a thread function would end the whole program, so failures become
      // report lines here.
      try {
        const Clip clip = RenderClip(r, options.voice);
        const auto path = options.folder / FileOf(r);
        WriteClip(path, clip);
        const auto size = std::filesystem::file_size(path);
        std::lock_guard lock(mutex);
        ++report.clips;
        report.bytes += size;
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex);
        report.errors.push_back(std::string(r.name) + ": " + e.what());
      }
    }
  };
  unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // Three clips on eight cores get three threads; an empty list still starts one, which returns at
  // once.
  jobs = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(1, work.size())));
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < jobs; ++k) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  // Errors arrive in finishing order, which varies between runs.
  std::sort(report.errors.begin(), report.errors.end());
  return report;
}

}  // namespace soundgen
