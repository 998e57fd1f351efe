# The browser build (included by the Makefile): make web, make web-serve, make web-test.
# See "In a phone's browser" in README.md.
WEB          ?= build-web
WEB_PACKAGES := emscripten dpkg-dev debian-archive-keyring nodejs python3 fonts-dejavu-core \
                python3-pil python3-brotli python3-fonttools vorbis-tools strace
WEB_TEST_PACKAGES := chromium chromium-driver
HOST         ?= 127.0.0.1
PORT         ?= 8000
# The picture sets the page offers (each screen downloads one); 3 adds the set for the densest screens.
WEB_DENSITIES ?= 1,1.5,2
# Debian's Python, with the packages above (not one of a user's own environments).
WEB_PYTHON   ?= /usr/bin/python3
# Debian's emscripten reads its helpers (acorn) from Debian's Node.js module folder.
WEB_ENV      := NODE_PATH=/usr/share/nodejs PKG_CONFIG_LIBDIR=$(CURDIR)/$(WEB)/sysroot/lib/pkgconfig PKG_CONFIG_PATH=

.PHONY: web web-serve web-test web-clean

web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(WEB_PACKAGES)"
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target assets resources_text
	JOBS=$(JOBS) $(WEB_ENV) web/deps.sh $(WEB)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB)/game -DCMAKE_BUILD_TYPE=Release -DQUORBEL_TESTS=OFF -DQUORBEL_BENCH=OFF \
	  -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/$(WEB)/sysroot -DQUORBEL_WEB_OUT=$(CURDIR)/$(WEB)/link
	$(WEB_ENV) cmake --build $(WEB)/game -j $(JOBS) --target quorbel
	$(WEB_PYTHON) web/pack.py --link $(WEB)/link --resources $(BUILD)/Resources --icons $(BUILD)/icons \
	  --out $(WEB) --cache $(WEB)/pack-cache --densities $(WEB_DENSITIES) --jobs $(JOBS)

# HOST=0.0.0.0 serves every network of this machine (a phone on the same network).
web-serve:
	@test -f $(WEB)/quorbel.html || { echo "No browser build in $(WEB)/: run make web first."; exit 1; }
	@if [ "$(HOST)" = "0.0.0.0" ]; then \
	  for a in $$(hostname -I 2>/dev/null); do echo "Open http://$$a:$(PORT)/quorbel.html"; done; \
	else echo "Open http://$(HOST):$(PORT)/quorbel.html"; fi; echo "(Ctrl+C stops the server)"
	$(WEB_PYTHON) web/serve.py --dir $(WEB) --host $(HOST) --port $(PORT)

web-test:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_TEST_PACKAGES)"
	$(WEB_PYTHON) web/browser_test.py --build $(WEB)

web-clean:
	rm -rf $(WEB)/game $(WEB)/link $(WEB)/pack-cache $(WEB)/quorbel.html* $(WEB)/sw.js* $(WEB)/quorbel.webmanifest* \
	  $(WEB)/*.pack* $(WEB)/quorbel.*.js* $(WEB)/quorbel.*.wasm* $(WEB)/icon-*.png* $(WEB)/sizes.json
