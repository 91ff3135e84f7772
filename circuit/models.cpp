#include "circuit/models.h"

#include "circuit/ascii.h"

namespace traxelon::circuit {

namespace {

// Each card as its maker publishes it, but for parameters ngspice does not read (said where so).
constexpr Model kModels[] = {
    // Fairchild Semiconductor, discrete diode model of the 1N914/1N4148/1N4448 family (DO-35),
    // rev. 1.0 of 31 May 2007. Datasheet: VF at most 1 V at 10 mA.
    {"1N4148", Kind::kDiode,
     "D(IS=5.0e-09 RS=0.8622 N=2.0 ISR=9.808e-14 NR=2.0 CJO=8.68e-13 M=0.02504 VJ=0.90906 "
     "FC=0.5 TT=6.012e-9 BV=100 IBV=1e-07 EG=0.92)",
     "Fairchild Semiconductor 1N914/1N4148 model, rev. 1.0, 2007"},
    // Motorola, from its Semiconductor Databook, as the PSpice library of 1991 has it.
    // Datasheet: VF at most 1.1 V at 1 A.
    {"1N4001", Kind::kDiode,
     "D(IS=14.11n N=1.984 RS=33.89m IKF=94.81 XTI=3 EG=1.11 CJO=25.89p M=.44 VJ=.3245 FC=.5 "
     "BV=75 IBV=10u TT=5.7u)",
     "Motorola 1N4001 model (Semiconductor Databook)"},
    // ON Semiconductor's 1N5819 Schottky card, as simulators' diode libraries carry it under
    // onsemi's name. Datasheet (onsemi 1N5817/D): VF at most 0.6 V at 1 A.
    {"1N5819", Kind::kDiode, "D(IS=31.7u RS=.051 N=1.373 CJO=110p M=.35 EG=.69 XTI=2)",
     "ON Semiconductor 1N5819 Schottky model"},
    // Motorola, pid 1N751, DO-35, 18 Sep 1989: 5.1 V at 20 mA. Its IKF=0 (none), IBVL, NBVL and
    // TBV1 are PSpice's and left out; ngspice does not read them.
    {"1N751", Kind::kDiode,
     "D(IS=1.004f RS=.5875 N=1 XTI=3 EG=1.11 CJO=160p M=.5484 VJ=.75 FC=.5 ISR=1.8n NR=2 BV=5.1 "
     "IBV=27.721m NBV=1.1779)",
     "Motorola 1N751 5.1 V zener model, 1989"},
    // A red LED fitted to the Kingbright WP710A10SEC/E datasheet (5 mm, hyper red, DSAL0538
    // rev. V.6A): VF 2.0 V typical at 20 mA, 25 pF; N = 2 and RS = 5 ohm, as red LEDs have.
    {"LED_RED", Kind::kDiode, "D(IS=2.24e-18 N=2 RS=5 CJO=25p)",
     "red LED fitted to the Kingbright WP710A10SEC/E datasheet: 2.0 V at 20 mA"},
    // Fairchild Semiconductor, 2N3904/MMBT3904/PZT3904 datasheet (2001, rev. A), its Spice
    // Model. hFE 100..300 at 10 mA.
    {"2N3904", Kind::kTransistor,
     "NPN(IS=6.734f XTI=3 EG=1.11 VAF=74.03 BF=416.4 NE=1.259 ISE=6.734f IKF=66.78m XTB=1.5 "
     "BR=.7371 NC=2 ISC=0 IKR=0 RC=1 CJC=3.638p MJC=.3085 VJC=.75 FC=.5 CJE=4.493p MJE=.2593 "
     "VJE=.75 TR=239.5n TF=301.2p ITF=.4 VTF=4 XTF=2 RB=10)",
     "Fairchild Semiconductor 2N3904 datasheet, Spice Model"},
    // Fairchild Semiconductor, 2N3906/MMBT3906/PZT3906 datasheet, its Spice Model. hFE 100..300
    // at 10 mA.
    {"2N3906", Kind::kTransistor,
     "PNP(IS=1.41f XTI=3 EG=1.11 VAF=18.7 BF=180.7 NE=1.5 ISE=0 IKF=80m XTB=1.5 BR=4.977 NC=2 "
     "ISC=0 IKR=0 RC=2.5 CJC=9.728p MJC=.5776 VJC=.75 FC=.5 CJE=8.063p MJE=.3677 VJE=.75 "
     "TR=33.42n TF=179.3p ITF=.4 VTF=4 XTF=6 RB=10)",
     "Fairchild Semiconductor 2N3906 datasheet, Spice Model"},
    // Fairchild Semiconductor, PN2222A/MMBT2222A/PZT2222A datasheet, its Spice Model, the card
    // simulators carry for the 2N2222. hFE 100..300 at 150 mA.
    {"2N2222", Kind::kTransistor,
     "NPN(IS=14.34f XTI=3 EG=1.11 VAF=74.03 BF=255.9 NE=1.307 ISE=14.34f IKF=.2847 XTB=1.5 "
     "BR=6.092 NC=2 ISC=0 IKR=0 RC=1 CJC=7.306p MJC=.3416 VJC=.75 FC=.5 CJE=22.01p MJE=.377 "
     "VJE=.75 TR=46.91n TF=411.1p ITF=.6 VTF=1.7 XTF=3 RB=10)",
     "Fairchild Semiconductor PN2222A datasheet, Spice Model"},
    // NXP Semiconductors (Philips), BC547B SPICE model; the B grade stands for the BC547 too.
    // hFE 200..450 at 2 mA.
    {"BC547", Kind::kTransistor,
     "NPN(IS=2.39E-14 NF=1.008 ISE=3.545E-15 NE=1.541 BF=294.3 IKF=0.1357 VAF=63.2 NR=1.004 "
     "ISC=6.272E-14 NC=1.243 BR=7.946 IKR=0.1144 VAR=25.9 RB=1 IRB=1.00E-06 RBM=1 RE=0.4683 "
     "RC=0.85 XTB=0 EG=1.11 XTI=3 CJE=1.358E-11 VJE=0.65 MJE=0.3279 TF=4.391E-10 XTF=120 "
     "VTF=2.643 ITF=0.7495 PTF=0 CJC=3.728E-12 VJC=0.3997 MJC=0.2955 XCJC=0.6193 TR=1.00E-32 "
     "CJS=0 VJS=0.75 MJS=0.333 FC=0.9579)",
     "NXP Semiconductors BC547B model"},
    // NXP Semiconductors (Philips), BC557B SPICE model; the B grade stands for the BC557 too.
    // hFE 220..475 at 2 mA.
    {"BC557", Kind::kTransistor,
     "PNP(IS=3.83E-14 NF=1.008 ISE=1.22E-14 NE=1.528 BF=344.4 IKF=0.08039 VAF=21.11 NR=1.005 "
     "ISC=2.85E-13 NC=1.28 BR=14.84 IKR=0.047 VAR=32.02 RB=1 IRB=1.00E-06 RBM=1 RE=0.6202 "
     "RC=0.5713 XTB=0 EG=1.11 XTI=3 CJE=1.23E-11 VJE=0.6106 MJE=0.378 TF=5.60E-10 XTF=3.414 "
     "VTF=5.23 ITF=0.1483 PTF=0 CJC=1.08E-11 VJC=0.1022 MJC=0.3563 XCJC=0.6288 TR=1.00E-32 "
     "CJS=0 VJS=0.75 MJS=0.333 FC=0.8027)",
     "NXP Semiconductors BC557B model"},
    // MOSFETs: the MOSFET of the maker's subcircuit model alone, as a level 1 card, so that an M
    // line uses it; the gate resistor, the gate capacitances, the leakage resistor and the body
    // diode that the subcircuit adds around it are left out. The parameters are those of copies
    // of Zetex's models in public model libraries (the same MOSFET card is Zetex's ZVN4106F
    // model's); Zetex's own files could not be fetched to compare. tests/models_test.cpp holds
    // each card to its datasheet's threshold and on-resistance.
    // Zetex Semiconductors (now Diodes Inc.), 2N7000 Spice model v1.0. Datasheet: VGS(th) 0.8 to
    // 3 V at 1 mA, RDS(on) at most 5 ohm at VGS 10 V, 0.5 A.
    {"2N7000", Kind::kNMosfet,
     "NMOS(VTO=2.474 RS=1.68 RD=0 IS=1e-15 KP=0.296 CBD=53.5p PB=1 LAMBDA=267e-6)",
     "Zetex 2N7000 model v1.0, the MOSFET of its subcircuit"},
    // Zetex Semiconductors (now Diodes Inc.), BS250P Spice model v1.0. Datasheet: VGS(th) -1 to
    // -3.5 V at -1 mA, RDS(on) at most 14 ohm at VGS -10 V, -0.2 A.
    {"BS250", Kind::kPMosfet,
     "PMOS(VTO=-3.193 RS=2.041 RD=0.697 IS=1e-15 KP=0.277 CBD=105p PB=1 LAMBDA=1.2e-2)",
     "Zetex BS250P model v1.0, the MOSFET of its subcircuit"},
};

// Other names of the same parts: grades and tolerances that share a model.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {{"1N751A", "1N751"},
                                                                      {"2N2222A", "2N2222"},
                                                                      {"BC547B", "BC547"},
                                                                      {"BC557B", "BC557"},
                                                                      {"BS250P", "BS250"}};

}  // namespace

std::span<const Model> model_library() {
  return kModels;
}

const Model* find_model(std::string_view name) {
  const std::string key = folded(name);
  for (const auto& [alias, model] : kAliases)
    if (key == folded(alias)) return find_model(model);
  for (const Model& m : kModels)
    if (key == folded(m.name)) return &m;
  return nullptr;
}

std::string ideal_opamp(std::string_view name) {
  // A voltage-controlled source of gain 10^6 between the inputs and the output, to ground.
  const std::string n(name);
  return ".subckt " + n + " inverting_input non_inverting_input output\n" +
         "E1 output 0 non_inverting_input inverting_input 1e6\n" + ".ends " + n + "\n";
}

}  // namespace traxelon::circuit
