"""ZELM Shaft: stepped shafts on two bearings, calculated from Python (type stubs)."""

import os
from typing import Any, Literal, Mapping, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str
HAS_PART_BUILDER: bool
"""True when this module was built with the part builder (build() available)."""

Method = Literal["millimetre", "exact"]
PathLike = Union[str, "os.PathLike[str]"]

FloatArray = npt.NDArray[np.float64]

class DesignError(ValueError):
    """A design, setting or position that cannot be taken.

    ``field`` names it: the number of the design text's field (int), a key of the design dict
    or the settings (str, e.g. ``"sections[0].diameter"``), or None.
    """

    field: Union[int, str, None]

class CalculationError(RuntimeError):
    """A design the calculation, the checks or the report refuse."""

    field: None

class Design:
    """A shaft design: sections, supports, load stations and material (SI units as the design text)."""

    @overload
    def __init__(self, source: str) -> None: ...
    @overload
    def __init__(self, source: Mapping[str, Any]) -> None: ...
    @overload
    def __init__(
        self,
        *,
        standard: int = ...,
        sections: Sequence[Mapping[str, Any]] = ...,
        supports: Sequence[Mapping[str, Any]] = ...,
        loads: Sequence[Mapping[str, Any]] = ...,
        material: Mapping[str, Any] = ...,
    ) -> None: ...
    def to_text(self) -> str:
        """The design text as ``zelm-shaft normalize`` writes it."""
    def to_dict(self) -> dict[str, Any]:
        """The design as a dict of the form Design() takes."""
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Result:
    """A calculated design; arrays are read-only, the tables are views without a copy."""

    @property
    def length_mm(self) -> float: ...
    @property
    def shaft_weight_N(self) -> float: ...
    @property
    def material(self) -> dict[str, float]: ...
    @property
    def support_positions_mm(self) -> FloatArray: ...
    @property
    def reactions_N(self) -> FloatArray:
        """Shape (2, 2): [support, plane xy/xz]."""
    @property
    def slopes_rad(self) -> FloatArray:
        """Shape (2, 2): [support, plane xy/xz], as the result lists show them."""
    @property
    def engine_slopes_rad(self) -> FloatArray: ...
    @property
    def load_positions_mm(self) -> FloatArray: ...
    @property
    def deflections_mm(self) -> FloatArray:
        """Shape (loads, 2): [load, plane xy/xz]; NaN where the tables have no value."""
    @property
    def largest(self) -> dict[str, Tuple[float, float]]:
        """Name -> (value with its sign, first position in mm)."""
    @property
    def tables(self) -> dict[str, FloatArray]:
        """The nine per-millimetre tables (index = x in mm)."""
    def check(
        self,
        settings: Optional[Mapping[str, Any]] = None,
        *,
        settings_file: Optional[PathLike] = None,
        **kwargs: Any,
    ) -> dict[str, Any]:
        """The checks of this calculated design (by its method), as check() gives them."""
    def strength(self, settings: Optional[Mapping[str, Any]] = None, **kwargs: Any) -> dict[str, Any]:
        """The static strength check alone: check()["strength"]."""
    def evaluate(self, x: float) -> dict[str, float]:
        """Forces, moments and stresses at x mm (as ``calc --at``)."""
    def to_dict(self, tables: bool = False) -> dict[str, Any]:
        """The object ``zelm-shaft calc --json [--tables]`` prints."""

def calculate(design: Design, method: Method = "millimetre") -> Result:
    """Calculates the design on its two supports as ``zelm-shaft calc --method`` does."""

def check(
    design: Design,
    settings: Optional[Mapping[str, Any]] = None,
    *,
    method: Method = "millimetre",
    settings_file: Optional[PathLike] = None,
    **kwargs: Any,
) -> dict[str, Any]:
    """The checks of ``zelm-shaft check --json`` as a dict.

    settings (and keywords), as a ``zelm-shaft batch`` line's "settings": yield, tensile, speed,
    bearing1, bearing2, default_radius, and optionally a check settings record's keys (format,
    version, material, fatigue, bearings), which take the place of settings_file (the record of
    ``check --settings FILE``).
    """

def report(
    design: Design,
    *,
    html: str,
    csv: Optional[str] = None,
    settings: Optional[Mapping[str, Any]] = None,
    name: str = "design",
    method: Method = "millimetre",
    settings_file: Optional[PathLike] = None,
) -> None:
    """Writes the calculation report (``zelm-shaft report``); OSError when a file cannot be written."""

def build(
    design: Design,
    *,
    step: PathLike,
    stl: Optional[PathLike] = None,
    deflection: float = 0.05,
    settings_file: Optional[PathLike] = None,
) -> None:
    """Builds the part as ``zelm-shaft build`` does: the STEP file and, with stl, its mesh.

    settings_file: check settings (JSON) stored with the part, as ``build --settings``.

    Both files are written or neither (OSError); CalculationError when the part cannot be built;
    NotImplementedError when the module has no part builder (HAS_PART_BUILDER is False).
    """
